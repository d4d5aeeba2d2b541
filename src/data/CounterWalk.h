#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Which running-hour counter serves a component: its own, else the nearest ancestor's,
// else "0". Here, below the counters' own folder, because opening a register of an older
// layout links every job to its counter once.
namespace counters {

// The walk over any test of existence. Prefixes count only where a full stop follows
// them, so for 12.31 the candidates are 12 and 12.31, never 12.3.
QString findCounterNr(const QString& number,
                      const std::function<bool(const QString&)>& counterExists);

// A lookup over a snapshot of every counter number, for walks over many jobs.
std::function<QString(const QString&)> snapshotLookup(const QSqlDatabase& db);

} // namespace counters
