/*
 * Parses url-encoded field lists and builds them for links.
 */
#include "office/WebForm.h"

#include <QUrl>

namespace office {

namespace {

QString decoded(QByteArray part) {
    // Plus signs become spaces before percent-decoding, so an encoded plus survives: "a+b%2B"
    // reads as "a b+".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
}

} // namespace

FormFields parseForm(const QByteArray& encoded) {
    FormFields fields;
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QString name = decoded(equals < 0 ? pair : pair.left(equals));
        if (!fields.contains(name))
            fields.insert(name, equals < 0 ? QString() : decoded(pair.mid(equals + 1)));
    }
    return fields;
}

QString encodeForm(const QList<QPair<QString, QString>>& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(out);
}

} // namespace office
