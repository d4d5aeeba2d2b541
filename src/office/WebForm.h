#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// Fields of a query string or a form body (application/x-www-form-urlencoded), and query
// strings for links. Bytes that are no UTF-8 become U+FFFD; a field named twice keeps its
// first value.
namespace office {

using FormFields = QHash<QString, QString>;

FormFields parseForm(const QByteArray& encoded);
QString encodeForm(const QList<QPair<QString, QString>>& fields);

} // namespace office
