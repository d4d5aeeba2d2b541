#pragma once

#include "data/Result.h"
#include "planning/RunningRate.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Reads of the reading log GangtimerLogg; the counters' store writes it.
namespace planning {

// The readings of counter `compNr` dated `from` on, oldest day first and in the order
// entered within a day.
Result<QList<Reading>> readingsSince(const QSqlDatabase& db, const QString& compNr,
                                     const QDate& from);

struct LoggedReading {
    QDate date;
    qint64 hours = 0;
    QString entered; // when it was typed in, ISO date and time as stored
};
// The whole log of counter `compNr`, in the same order.
Result<QList<LoggedReading>> counterLog(const QSqlDatabase& db, const QString& compNr);

} // namespace planning
