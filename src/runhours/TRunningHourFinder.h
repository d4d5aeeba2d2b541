#pragma once

#include "data/CounterWalk.h"
#include "data/Result.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// Decides which running-hour counter serves a component: its own, else the nearest
// ancestor's, else "0".
class TRunningHourFinder {
public:
    explicit TRunningHourFinder(QSqlDatabase db);

    Result<QString> FindCounterNr(const QString& number) const;
    Result<bool> CounterExists(const QString& number) const;
    // The reading of the counter `key` (a job's HListGTID); empty when there is none.
    Result<std::optional<int>> CounterHours(const QString& key) const;

    // The walk itself, over any test of existence. Prefixes count only where a full
    // stop follows them, so for 12.31 the candidates are 12 and 12.31, never 12.3.
    static QString FindCounterNr(const QString& number,
                                 const std::function<bool(const QString&)>& counterExists);

    // A lookup over a snapshot of every counter number, for walks over many jobs.
    static Result<counters::Lookup> snapshotLookup(const QSqlDatabase& db);

private:
    QSqlDatabase m_db;
};
