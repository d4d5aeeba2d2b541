#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Every date the user sees or types goes through here: the short date format of the
// user's locale with a four-digit year, or the format named by the DateFormat setting.
// Stored dates are ISO 8601 texts.
namespace dates {

// The format in use; empty `custom` means the system locale's short format.
void setFormat(const QString& custom);
QString format();

QString toText(const QDate& date);
// Strict: the whole text must match the format and name a real day that can be stored;
// otherwise null. Under a format with a two-digit year, that year is read as the nearest
// year to today (49 back to 50 ahead), and a four-digit year is taken as typed.
QDate fromText(const QString& text);

// Empty for a date without a stored form (see storable).
QString toIso(const QDate& date);
// Whether a date has a stored form: a valid day of the years 1 to 9999, the years of a
// four-digit ISO text.
bool storable(const QDate& date);
// A bound above every stored text of `date`, with or without a time of day, and below
// every text of the next day: "col < isoDayEnd(d)" reads "on or before d", also for the
// last day that can be stored. Empty for a date without a stored form.
QString isoDayEnd(const QDate& date);
// Accepts "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (the time of day is dropped).
QDate fromIso(const QString& iso);
// A stored ISO value shown in the user's format; empty for NULL or unreadable values.
QString isoToText(const QVariant& stored);
// The time of day a stored "YYYY-MM-DD HH:MM:SS" value carries, as "HH:mm:ss"; empty when
// it carries none or midnight.
QString isoTimeText(const QVariant& stored);
// isoToText followed by the time of day when the stored value carries one.
QString isoToTextWithTime(const QVariant& stored);
// A moment as it is stored ("YYYY-MM-DD HH:MM:SS"), and read back; invalid when the text
// is no such moment.
QString toIsoStamp(const QDateTime& at);
QDateTime fromIsoStamp(const QString& stored);

// Today's date from the one clock of the program. Tests pin it.
QDate today();
void setToday(const QDate& pinned); // a null date returns to the system clock

} // namespace dates
