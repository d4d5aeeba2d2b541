#pragma once

#include "office/HttpServer.h"
#include "office/RegisterLayout.h"
#include "office/Vessels.h"

namespace office {

// What `serve` answers: the ships' API, every request checked for its vessel's token.
// Every request is logged in one line without its token.
class OfficeService {
public:
    OfficeService(QByteArray conninfo, RegisterLayout layout)
        : m_conninfo(std::move(conninfo)), m_layout(std::move(layout)) {}

    HttpResponse handle(const HttpRequest& request) const;

private:
    HttpResponse route(const HttpRequest& request, pg::Connection& db, QString* who) const;
    HttpResponse state(const VesselState& vessel) const;
    HttpResponse packages(const HttpRequest& request, pg::Connection& db,
                          const VesselState& vessel) const;

    QByteArray m_conninfo;
    RegisterLayout m_layout;
};

} // namespace office
