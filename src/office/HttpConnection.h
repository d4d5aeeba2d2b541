#pragma once

#include "office/HttpServer.h"

namespace office {

// Reads one request from the connection `descriptor`, answers it and closes the
// connection; runs on a worker thread, every wait bounded by the limits.
void serveConnection(qintptr descriptor, const HttpHandler& handler, const HttpLimits& limits);

} // namespace office
