#pragma once

#include "office/HttpServer.h"

namespace office {

// One line on standard error per request: when, from where, method, path (never its query,
// a header or the body, so never a token, a password or a cookie), who, status, size, time.
void logRequest(const HttpRequest& request, const QString& who, int status, qint64 ms);

} // namespace office
