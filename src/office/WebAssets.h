#pragma once

#include "office/HttpServer.h"

#include <optional>

namespace office {

// The site's style sheet and script, served as they are written (no build step); nothing
// for any other path.
std::optional<HttpResponse> webAsset(const QByteArray& path);

} // namespace office
