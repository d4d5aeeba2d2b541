#pragma once

#include "data/Result.h"
#include "runhours/RunningRate.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Reads of the reading log GangtimerLogg; the counters' store writes it.
namespace runhours {

// The readings of counter `compNr` dated `from` on, oldest day first and in the order
// entered within a day; readings marked as typed by mistake are left out.
Result<QList<Reading>> readingsSince(const QSqlDatabase& db, const QString& compNr,
                                     const QDate& from);

struct LoggedReading {
    qint64 id = 0;
    QDate date;
    qint64 hours = 0;
    QString entered; // when it was typed in, ISO date and time as stored
    bool mistake = false;
};
// The whole log of counter `compNr`, in the same order, mistakes included.
Result<QList<LoggedReading>> counterLog(const QSqlDatabase& db, const QString& compNr);

} // namespace runhours
