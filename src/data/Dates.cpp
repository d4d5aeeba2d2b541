#include "data/Dates.h"

#include <QCalendar>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QVariant>

namespace dates {

namespace {

QString g_custom;
QDate g_pinnedToday;

// The locale's short format, with every year field widened to four digits so that
// dates typed and shown are never ambiguous across centuries. Without a real locale
// (LANG unset, the "C" locale) Qt's short format spells the month's name, which is
// awkward to type: then the numeric day.month.year form the messages use is taken.
QString widenedShortFormat(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return QStringLiteral("dd.MM.yyyy");
    QString fmt = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression years(QStringLiteral("y+"));
    fmt.replace(years, QStringLiteral("yyyy"));
    return fmt;
}

// Kept for the default locale it was made for: lists format a date on every row, and the
// widening cost more than the formatting itself.
QString localeShortFormat() {
    thread_local QLocale madeFor(QLocale::c());
    thread_local QString made;
    const QLocale current;
    if (made.isNull() || current != madeFor) {
        made = widenedShortFormat(current);
        madeFor = current;
    }
    return made;
}

// A year field of two letters ("yy") that is not part of a four-letter one.
const QRegularExpression& twoDigitYear() {
    static const QRegularExpression field(QStringLiteral("(?<!y)yy(?!y)"));
    return field;
}

// The year of two digits `yy` nearest to today's year: from 49 years back to 50 ahead.
int nearestYear(int yy) {
    const int now = today().year();
    int year = now - now % 100 + yy;
    if (year > now + 50)
        year -= 100;
    else if (year <= now - 50)
        year += 100;
    return year;
}

// A text under a format with a two-digit year: Qt reads that year as 19xx and would
// refuse 29.02.00 since 1900 had no leap day. The Julian calendar has a leap day in
// every year divisible by four, so the fields are read there and the day is then built
// in the nearest century.
QDate fromTwoDigitYear(const QString& text, const QString& fmt) {
    const QCalendar julian(QCalendar::System::Julian);
    const QDate read = QLocale().toDate(text, fmt, julian);
    if (!read.isValid())
        return {};
    const QCalendar::YearMonthDay parts = julian.partsFromDate(read);
    return QDate(nearestYear(parts.year % 100), parts.month, parts.day);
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
    const QString fmt = format();
    QDate date;
    if (fmt.contains(twoDigitYear())) {
        // A four-digit year is taken as typed, also under a two-digit format.
        date =
            QLocale().toDate(trimmed, QString(fmt).replace(twoDigitYear(), QStringLiteral("yyyy")));
        if (!date.isValid())
            date = fromTwoDigitYear(trimmed, fmt);
    } else {
        date = QLocale().toDate(trimmed, fmt);
    }
    return storable(date) ? date : QDate();
}

QString toIso(const QDate& date) {
    return storable(date) ? date.toString(Qt::ISODate) : QString();
}

bool storable(const QDate& date) {
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QString isoDayEnd(const QDate& date) {
    const QString day = toIso(date);
    return day.isEmpty() ? day : day + QLatin1Char('~');
}

QDate fromIso(const QString& iso) {
    return QDate::fromString(iso.left(10), Qt::ISODate);
}

QString isoToText(const QVariant& stored) {
    if (stored.isNull())
        return {};
    return toText(fromIso(stored.toString()));
}

QString isoTimeText(const QVariant& stored) {
    const QString text = stored.toString();
    if (text.size() <= 10)
        return {};
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid() || time == QTime(0, 0))
        return {};
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString isoToTextWithTime(const QVariant& stored) {
    const QString date = isoToText(stored);
    const QString time = isoTimeText(stored);
    if (date.isEmpty() || time.isEmpty())
        return date;
    return date + QLatin1Char(' ') + time;
}

namespace {
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QString toIsoStamp(const QDateTime& at) {
    return at.toString(kStampFormat);
}

QDateTime fromIsoStamp(const QString& stored) {
    return QDateTime::fromString(stored, kStampFormat);
}

QDate today() {
    return g_pinnedToday.isValid() ? g_pinnedToday : QDate::currentDate();
}

void setToday(const QDate& pinned) {
    g_pinnedToday = pinned;
}

} // namespace dates
