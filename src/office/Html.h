#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The fleet pages' markup. Every value that comes from a register, a user or a request
// reaches a page through escape(); the other functions take markup made of escaped parts.
namespace office::html {

// `text` as text in an element or a quoted attribute: & < > " ' replaced.
QString escape(const QString& text);

// A link to `href` (escaped here) with `text` (escaped here).
QString link(const QString& href, const QString& text);

// A whole page: title (escaped here), a navigation bar when `signedInAs` is not empty, and
// `body` (markup).
QByteArray page(const QString& title, const QString& body, const QString& signedInAs = {},
                const QString& csrf = {});

// A hidden field with the form's CSRF token.
QString csrfField(const QString& csrf);

} // namespace office::html
