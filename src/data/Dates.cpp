#include "data/Dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

namespace dates {

namespace {

QString g_custom;
QDate g_pinnedToday;

// The locale's short format, with every year field widened to four digits so that
// dates typed and shown are never ambiguous across centuries. Without a real locale
// (LANG unset, the "C" locale) Qt's short format spells the month's name, which is
// awkward to type: then the numeric day.month.year form the messages use is taken.
QString localeShortFormat() {
    if (QLocale().language() == QLocale::C)
        return QStringLiteral("dd.MM.yyyy");
    QString fmt = QLocale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression years(QStringLiteral("y+"));
    fmt.replace(years, QStringLiteral("yyyy"));
    return fmt;
}

} // namespace

void setFormat(const QString& custom) {
    g_custom = custom.trimmed();
}

QString format() {
    return g_custom.isEmpty() ? localeShortFormat() : g_custom;
}

QString toText(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, format()) : QString();
}

QDate fromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // An invalid day (31.02.2024) or trailing text yields a null date, never a rollover.
    const QDate date = QLocale().toDate(trimmed, format());
    return storable(date) ? date : QDate();
}

QString toIso(const QDate& date) {
    return storable(date) ? date.toString(Qt::ISODate) : QString();
}

bool storable(const QDate& date) {
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QDate fromIso(const QString& iso) {
    return QDate::fromString(iso.left(10), Qt::ISODate);
}

QString isoToText(const QVariant& stored) {
    if (stored.isNull())
        return {};
    return toText(fromIso(stored.toString()));
}

QDate today() {
    return g_pinnedToday.isValid() ? g_pinnedToday : QDate::currentDate();
}

void setToday(const QDate& pinned) {
    g_pinnedToday = pinned;
}

} // namespace dates
