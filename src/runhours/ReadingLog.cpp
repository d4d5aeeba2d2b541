/*
 * Reads one counter's rows from the log table GangtimerLogg in two shapes. The first shape is
 * plain day and hours pairs for the rate, leaving out rows flagged as mistakes. The second is the
 * full rows, with id, entry text and mistake flag, for the history view. Both queries append the
 * same ordering, so callers get rows by day and then by Id.
 */
#include "runhours/ReadingLog.h"

#include "data/Dates.h"
#include "data/Sql.h"

namespace runhours {

namespace {

// Id orders the readings within one day. runningRate keeps only a day's last reading in list
// order, so it depends on this.
const QString kOrder = QStringLiteral(" ORDER BY Dato, Id");

// The day of a stored "YYYY-MM-DD..." text, read digit by digit: a rate is read for every
// list of jobs, and the general date parser would cost more than the read itself.
QDate isoDay(const QString& text) {
    // Checks only the shape: a text shorter than ten characters, or without dashes at positions 4
    // and 7, gives a null date without any parsing.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    auto number = [&text](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            // A character outside 0 to 9 makes the whole field -1, and QDate rejects that when the
            // date is built.
            const int digit = text.at(i).unicode() - '0';
            if (digit < 0 || digit > 9)
                return -1;
            value = value * 10 + digit;
        }
        return value;
    };
    return QDate(number(0, 4), number(5, 2), number(8, 2)); // invalid for a -1
}

} // namespace

Result<QList<Reading>> readingsSince(const QSqlDatabase& db, const QString& compNr,
                                     const QDate& from) {
    QList<Reading> readings;
    if (Status status =
            sql::forEachTextRow(db,
                                QStringLiteral("SELECT Dato, Idag FROM GangtimerLogg"
                                               " WHERE CompNr = ? AND Dato >= ? AND Feil = 0") +
                                    kOrder,
                                {compNr, dates::toIso(from)}, 2,
                                [&readings](const QString* values) {
                                    // Rows whose day text does not parse are dropped here, so the
                                    // rate never sees a null date from this read.
                                    if (const QDate day = isoDay(values[0]); day.isValid())
                                        readings.append({day, values[1].toLongLong()});
                                });
        !status)
        return status;
    return readings;
}

Result<QList<LoggedReading>> counterLog(const QSqlDatabase& db, const QString& compNr) {
    QList<LoggedReading> log;
    if (Status status = sql::forEachTextRow(
            db,
            QStringLiteral("SELECT Id, Dato, Idag, Registrert, Feil FROM GangtimerLogg"
                           " WHERE CompNr = ?") +
                kOrder,
            {compNr}, 5,
            [&log](const QString* values) {
                // Unlike readingsSince, every row is kept whatever its date text parses to. Id and
                // hours go through toLongLong, which gives 0 for text that is not a number.
                log.append({values[0].toLongLong(), dates::fromIso(values[1]),
                            values[2].toLongLong(), values[3], values[4].toInt() != 0});
            });
        !status)
        return status;
    return log;
}

} // namespace runhours
