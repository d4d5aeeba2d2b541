/*
 * Converts one JSON value of a package into the text bound for a copy column, or fails with the
 * reason the column cannot hold it. Whole-number columns go through wholeOf, and bytes become a
 * hex literal only in text columns.
 */
#include "office/ColumnValue.h"

#include <QJsonObject>
#include <cmath>

namespace office {

namespace {

Status notWhole(const QString& shown) {
    return Status::failure(QStringLiteral("%1 is not a whole number").arg(shown));
}

Result<QByteArray> wholeOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A double must have no fraction and be at most 9.0e18 in size, so 3.5 and 1e19 both fail.
        if (std::trunc(number) != number || std::fabs(number) > 9.0e18)
            return notWhole(QString::number(number, 'g', 17));
        return QByteArray::number(value.toInteger(qint64(number)));
    }
    // Text is trimmed before parsing: " 42 " gives "42", and blank text gives NULL.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QByteArray();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return notWhole(QLatin1Char('"') + text.left(40) + QLatin1Char('"'));
    return QByteArray::number(number);
}

} // namespace

Result<QByteArray> columnValue(const QJsonValue& value, bool whole) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QByteArray();
    case QJsonValue::Bool:
        // Booleans become 1 or 0 whatever the column.
        return QByteArray(value.toBool() ? "1" : "0");
    case QJsonValue::Double:
    case QJsonValue::String:
        if (whole)
            return wholeOf(value);
        if (value.isString())
            return value.toString().toUtf8();
        return value.toVariant().toString().toUtf8();
    case QJsonValue::Object: {
        const QJsonValue encoded = value.toObject().value(QLatin1String("base64"));
        if (!whole && encoded.isString()) {
            // Kept as the journal spells bytes: SQLite's quoted form.
            const QByteArray bytes = QByteArray::fromBase64(encoded.toString().toLatin1());
            // E.g. {"base64": "AQI="} gives X'0102'.
            return "X'" + bytes.toHex().toUpper() + '\'';
        }
        break;
    }
    case QJsonValue::Array:
        break;
    }
    return Status::failure(QStringLiteral("a value of a kind the column cannot hold"));
}

} // namespace office
