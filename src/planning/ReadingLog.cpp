/*
 * Both reads share one SELECT and one ORDER BY on the log table, filtered by counter number.
 * readingsSince adds a lower date bound and keeps only date and hours, while counterLog keeps all
 * three columns, the entry time included. Rows arrive as text through sql::forEachTextRow and are
 * turned into dates and whole numbers here.
 */
#include "planning/ReadingLog.h"

#include "data/Dates.h"
#include "data/Sql.h"

namespace planning {

namespace {

const QString kSelect =
    QStringLiteral("SELECT Dato, Idag, Registrert FROM GangtimerLogg WHERE CompNr = ?");
// Ordering by Id within a day gives the in-day order the header promises, so the day's last
// reading comes last.
const QString kOrder = QStringLiteral(" ORDER BY Dato, Id");

} // namespace

Result<QList<Reading>> readingsSince(const QSqlDatabase& db, const QString& compNr,
                                     const QDate& from) {
    QList<Reading> readings;
    // ISO text sorts in date order, so comparing Dato with dates::toIso(from) works as a date
    // comparison; on a failed query the readings gathered so far are dropped and only the status
    // is returned.
    if (Status status = sql::forEachTextRow(
            db, kSelect + QStringLiteral(" AND Dato >= ?") + kOrder, {compNr, dates::toIso(from)},
            3,
            [&readings](const QString* values) {
                // Registrert is selected for the shared query but not kept here.
                readings.append({dates::fromIso(values[0]), values[1].toLongLong()});
            });
        !status)
        return status;
    return readings;
}

Result<QList<LoggedReading>> counterLog(const QSqlDatabase& db, const QString& compNr) {
    QList<LoggedReading> log;
    if (Status status = sql::forEachTextRow(
            db, kSelect + kOrder, {compNr}, 3,
            [&log](const QString* values) {
                log.append({dates::fromIso(values[0]), values[1].toLongLong(), values[2]});
            });
        !status)
        return status;
    return log;
}

} // namespace planning
