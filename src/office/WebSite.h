#pragma once

#include "office/HttpServer.h"
#include "office/WebPage.h"

#include <functional>

namespace office {

// The fleet pages that `serve` answers beside the ships' API: sign-in, the fleet, a
// vessel's pages and the search. Every page checks the session, and every vessel's page
// that the user may see it (else 404, as for a vessel that does not exist); every form
// that changes something carries the session's CSRF token. Every response carries a
// content security policy that allows only the site's own script and style.
class WebSite {
public:
    using Today = std::function<QDate()>;
    WebSite(QByteArray conninfo, SiteSettings settings, Today today = &QDate::currentDate)
        : m_conninfo(std::move(conninfo)), m_settings(std::move(settings)),
          m_today(std::move(today)) {}

    HttpResponse handle(const HttpRequest& request) const;

private:
    HttpResponse route(const HttpRequest& request, pg::Connection& db, QString* who) const;
    HttpResponse signInPage(const HttpRequest& request, const QString& problem = {},
                            int status = 200) const;
    HttpResponse signIn(const HttpRequest& request, pg::Connection& db) const;
    QByteArray cookie(const QByteArray& name, const QByteArray& value, qint64 maxAge) const;

    QByteArray m_conninfo;
    SiteSettings m_settings;
    Today m_today;
};

} // namespace office
