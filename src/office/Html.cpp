/*
 * Helpers that turn text into HTML. escape replaces the five markup characters, and link and
 * csrfField build elements from escaped values. page wraps a body in the shared document, with a
 * navigation bar and sign-out form for a signed-in user.
 */
#include "office/Html.h"

namespace office::html {

QString escape(const QString& text) {
    QString out;
    // Leaves room for a few entities without regrowing; e.g. a<b becomes a&lt;b.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString link(const QString& href, const QString& text) {
    // The href is escaped too, so an & in a query string is written as &amp;, which browsers read
    // back as &.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escape(href), escape(text));
}

QString csrfField(const QString& csrf) {
    return QStringLiteral("<input type=\"hidden\" name=\"csrf\" value=\"%1\">").arg(escape(csrf));
}

QByteArray page(const QString& title, const QString& body, const QString& signedInAs,
                const QString& csrf) {
    QString nav;
    // The sign-out form posts with the CSRF field, and the bar appears only when signedInAs is not
    // empty.
    if (!signedInAs.isEmpty())
        nav = QStringLiteral("<nav aria-label=\"Main\"><a href=\"/fleet\">Fleet</a>"
                             " <a href=\"/search\">Search</a>"
                             "<form method=\"post\" action=\"/signout\" class=\"signout\">%1"
                             "<span>%2</span> <button type=\"submit\">Sign out</button></form>"
                             "</nav>")
                  .arg(csrfField(csrf), escape(signedInAs));
    // The multi-argument arg() fills %1 to %3 in one pass, so a % sequence inside the title or
    // body is not replaced again. The title fills both <title> and <h1>.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 - Quorvel office</title>"
                          "<link rel=\"stylesheet\" href=\"/static/office.css\">"
                          "<script src=\"/static/office.js\" defer></script></head><body>"
                          "<a class=\"skip\" href=\"#main\">Skip to content</a>%2"
                          "<main id=\"main\"><h1>%1</h1>%3</main></body></html>\n")
        .arg(escape(title), nav, body)
        .toUtf8();
}

} // namespace office::html
