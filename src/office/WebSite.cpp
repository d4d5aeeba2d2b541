/*
 * Answers the fleet pages. A static asset comes from webAsset without the database; any other
 * request takes the thread's connection and goes through route. route serves the sign-in form and
 * its post without a session, and for everything else resolves the session cookie through
 * sessionOf or redirects to /signin. The sign-in form carries its own CSRF token in a short-lived
 * cookie, cleared when the session cookie is set; later forms carry the session's token.
 */
#include "office/WebSite.h"

#include "office/FleetPages.h"
#include "office/Html.h"
#include "office/OfficeUsers.h"
#include "office/RequestLog.h"
#include "office/VesselPages.h"
#include "office/VesselToken.h"
#include "office/WebAssets.h"
#include "office/WorkerDatabase.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>

namespace office {

namespace {

constexpr char kSessionCookie[] = "quorvel_session";
constexpr char kSignInCookie[] = "quorvel_signin"; // the sign-in form's own CSRF token

// handle applies these after routing, so redirects, errors and assets all carry them. The policy
// allows no inline script or style, so both must come from the site's own files.
void secure(HttpResponse& response) {
    response.headers << qMakePair(QByteArray("Content-Security-Policy"),
                                  QByteArray("default-src 'none'; script-src 'self'; style-src "
                                             "'self'; img-src 'self'; form-action 'self'; "
                                             "frame-ancestors 'none'; base-uri 'none'"))
                     << qMakePair(QByteArray("X-Content-Type-Options"), QByteArray("nosniff"))
                     << qMakePair(QByteArray("X-Frame-Options"), QByteArray("DENY"))
                     << qMakePair(QByteArray("Referrer-Policy"), QByteArray("no-referrer"));
}

HttpResponse htmlResponse(int status, const QByteArray& page) {
    return {status, "text/html; charset=utf-8", page, {}};
}

HttpResponse redirect(const QByteArray& to) {
    HttpResponse response{303, "text/plain; charset=utf-8", "See " + to + '\n', {}};
    response.headers << qMakePair(QByteArray("Location"), to);
    return response;
}

// Takes the first cookie whose name matches exactly: "a=1; quorvel_session=xyz" yields "xyz". The
// '=' in the prefix keeps a longer name from matching, and an absent cookie gives an empty value.
QByteArray cookieValue(const HttpRequest& request, const QByteArray& name) {
    for (const QByteArray& part : request.header("cookie").split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.startsWith(name + '='))
            return trimmed.mid(name.size() + 1);
    }
    return {};
}

// Forms post as application/x-www-form-urlencoded; their token must match the one given.
bool csrfMatches(const FormFields& form, const QString& expected) {
    // An empty expected token never matches, so a post with no sign-in cookie or session token is
    // refused even when the form's field is empty too.
    return !expected.isEmpty() && form.value(QStringLiteral("csrf")) == expected;
}

} // namespace

// A session cookie becomes "quorvel_session=<token>; Path=/; Max-Age=43200; HttpOnly;
// SameSite=Strict", plus "; Secure" when the settings ask. Max-Age 0 with an empty value removes a
// cookie.
QByteArray WebSite::cookie(const QByteArray& name, const QByteArray& value, qint64 maxAge) const {
    return name + '=' + value + "; Path=/; Max-Age=" + QByteArray::number(maxAge) +
           "; HttpOnly; SameSite=Strict" + (m_settings.secureCookies ? "; Secure" : "");
}

HttpResponse WebSite::handle(const HttpRequest& request) const {
    QElapsedTimer clock;
    clock.start();
    QString who;
    HttpResponse response;
    // Assets are looked up first, so they are served even while the database is down.
    if (const std::optional<HttpResponse> asset = webAsset(request.path))
        response = *asset;
    else if (Result<pg::Connection*> db = workerDatabase(m_conninfo); !db) {
        std::fprintf(stderr, "%s\n", qPrintable(db.message()));
        response = htmlResponse(503, html::page(QStringLiteral("Try again later"),
                                                QStringLiteral("<p>The office database cannot be"
                                                               " reached.</p>")));
    } else {
        // who stays empty unless route finds a session, so requests without one are logged with no
        // name.
        response = route(request, **db, &who);
    }
    secure(response);
    logRequest(request, who, response.status, clock.elapsed());
    return response;
}

HttpResponse WebSite::signInPage(const HttpRequest& request, const QString& problem,
                                 int status) const {
    // Reuses the token of an earlier render, so a form shown again after a wrong password still
    // matches the cookie; only a first visit gets a new token.
    QByteArray token = cookieValue(request, kSignInCookie);
    if (token.isEmpty())
        token = newVesselToken();
    const QString alert = problem.isEmpty()
                              ? QString()
                              : QStringLiteral("<p role=\"alert\" class=\"problem\">%1</p>")
                                    .arg(html::escape(problem));
    HttpResponse response = htmlResponse(
        status, html::page(QStringLiteral("Sign in"),
                           alert + QStringLiteral(
                                       "<form method=\"post\" action=\"/signin\""
                                       " class=\"signin\">%1<p><label for=\"name\">Name</label>"
                                       " <input id=\"name\" name=\"name\" autocomplete="
                                       "\"username\" required></p><p><label for=\"password\">"
                                       "Password</label> <input id=\"password\" name=\"password\""
                                       " type=\"password\" autocomplete=\"current-password\""
                                       " required></p><p><button type=\"submit\">Sign in"
                                       "</button></p></form>")
                                       .arg(html::csrfField(QString::fromLatin1(token)))));
    // Each render sets the cookie again for an hour, so the form expires an hour after it was last
    // shown.
    response.headers << qMakePair(QByteArray("Set-Cookie"), cookie(kSignInCookie, token, 3600));
    return response;
}

HttpResponse WebSite::signIn(const HttpRequest& request, pg::Connection& db) const {
    const FormFields form = parseForm(request.body);
    // The token is checked before the password, so a post without a matching cookie never reaches
    // office::signIn.
    if (!csrfMatches(form, QString::fromLatin1(cookieValue(request, kSignInCookie))))
        return signInPage(request, QStringLiteral("The form had expired; please sign in again."),
                          403);
    const Result<SignIn> answer = office::signIn(db, form.value(QStringLiteral("name")),
                                                 form.value(QStringLiteral("password")));
    // A database failure is logged but shown only as a generic 500, keeping its message off the
    // page.
    if (!answer) {
        std::fprintf(stderr, "%s\n", qPrintable(answer.message()));
        return signInPage(request, QStringLiteral("Signing in failed; try again later."), 500);
    }
    // Wait answers 429 with the seconds left rather than sleeping. Wrong answers 401 without
    // saying whether the name or the password failed.
    switch (answer->outcome) {
    case SignIn::Outcome::Wait:
        return signInPage(request,
                          QStringLiteral("Too many wrong passwords. Try again in %1 seconds.")
                              .arg(answer->wait.count()),
                          429);
    case SignIn::Outcome::Wrong:
        return signInPage(request, QStringLiteral("The name or the password is wrong."), 401);
    case SignIn::Outcome::SignedIn:
        break;
    }
    // Success swaps the form's cookie for the session cookie, which lasts kSessionLifetime (43200
    // s), and sends the browser on to /fleet.
    HttpResponse response = redirect("/fleet");
    response.headers << qMakePair(QByteArray("Set-Cookie"),
                                  cookie(kSessionCookie, answer->token,
                                         std::chrono::seconds(kSessionLifetime).count()))
                     << qMakePair(QByteArray("Set-Cookie"), cookie(kSignInCookie, "", 0));
    return response;
}

HttpResponse WebSite::route(const HttpRequest& request, pg::Connection& db, QString* who) const {
    const bool get = request.method == "GET";
    // /signin needs no session. Any method other than GET or POST falls through to the session
    // check below.
    if (request.path == "/signin") {
        if (get)
            return signInPage(request);
        if (request.method == "POST")
            return signIn(request, db);
    }
    const QByteArray token = cookieValue(request, kSessionCookie);
    const Result<std::optional<WebSession>> session = sessionOf(db, token);
    if (!session) {
        std::fprintf(stderr, "%s\n", qPrintable(session.message()));
        return htmlResponse(500, html::page(QStringLiteral("Something failed"),
                                            QStringLiteral("<p>Try again later.</p>")));
    }
    if (!session->has_value())
        return redirect("/signin");
    const WebSession& signedIn = **session;
    *who = signedIn.user.name;
    // Sign-out is checked against the session's CSRF token. A failed signOut is only logged, and
    // the cookie is cleared either way.
    if (request.method == "POST" && request.path == "/signout") {
        if (!csrfMatches(parseForm(request.body), signedIn.csrf))
            return htmlResponse(403, html::page(QStringLiteral("Refused"),
                                                QStringLiteral("<p>The form had expired.</p>")));
        if (Status status = signOut(db, token); !status)
            std::fprintf(stderr, "%s\n", qPrintable(status.message()));
        HttpResponse response = redirect("/signin");
        response.headers << qMakePair(QByteArray("Set-Cookie"), cookie(kSessionCookie, "", 0));
        return response;
    }
    if (!get)
        return htmlResponse(405, html::page(QStringLiteral("Not allowed"), QString()));
    const FormFields query = parseForm(request.query);
    PageContext context{db, signedIn, query, m_settings, m_today()};
    PageOut page = notFound();
    // The id has one to nine digits with no leading zero, so it always fits an int. The second
    // group is the rest of the path, which is passed to vesselPage.
    static const QRegularExpression vesselPath(QStringLiteral("^/vessel/([1-9][0-9]{0,8})(/.*)?$"));
    const QRegularExpressionMatch vessel = vesselPath.match(QString::fromLatin1(request.path));
    if (request.path == "/" || request.path == "/fleet") {
        page = fleetPage(context);
    } else if (request.path == "/search") {
        page = searchPage(context);
    } else if (vessel.hasMatch()) {
        const int id = vessel.captured(1).toInt();
        SqlText sql;
        // seenVessels limits the row to vessels this user may see. A vessel the user may not see
        // therefore leaves page at notFound, just like one that does not exist.
        const Result<pg::Rows> named =
            db.query("SELECT name FROM quorvel.vessel WHERE id = " + sql.bind(qint64(id)) +
                         " AND " + seenVessels(sql, signedIn.user, "id"),
                     sql.params());
        if (!named)
            page = failedRead(named.status());
        else if (named->count() == 1)
            page = vesselPage(context, id, named->text(0, 0), vessel.captured(2).toLatin1());
    }
    return htmlResponse(page.status,
                        html::page(page.title, page.body, signedIn.user.name, signedIn.csrf));
}

} // namespace office
