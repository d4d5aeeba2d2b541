#pragma once

#include "data/Result.h"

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

// Answers the counter that serves a component number ("0" for none).
using Lookup = std::function<QString(const QString& componentNr)>;

// A lookup over a snapshot of every counter number, for walks over many jobs; the reason
// when the counters cannot be read, which is never taken for "no counters".
Result<Lookup> snapshotLookup(const QSqlDatabase& db);

} // namespace counters
