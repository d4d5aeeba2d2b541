#pragma once

#include "data/Result.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Counters' rates of running hours worked out once and reused while the reading log stays
// as it was: every list of jobs asks for them, and reading a counter's log costs more than
// filling a Jobs tab. A logged row changes only by its mistake mark, so the newest row and
// the marked rows tell whether the log has changed.
namespace planning {

// The stamp of the log: its newest row, id and entry time, and the ids marked as mistakes.
Result<QString> logStamp(const QSqlDatabase& db);

// The rate of counter `number` (as the log spells it) over `rateDays` days up to `today`,
// read from the log unless the same question was answered under the same `stamp`.
Result<std::optional<double>> cachedRate(const QSqlDatabase& db, const QString& number,
                                         const QDate& today, int rateDays, const QString& stamp);

} // namespace planning
