#pragma once

#include "data/Result.h"
#include "data/Status.h"
#include "postpone/PostponeRules.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <optional>

// The postponements of jobs (Utsettelser) and the due values they move.
namespace postpone {

// The job `jobId` as it stands now, with its counter's reading; nothing when it is gone.
Result<std::optional<DueNow>> readDue(const QSqlDatabase& db, qint64 jobId);

// Moves the job's ForfDato or GangTForfall and writes the postponement row (who: `userName`,
// empty without users; when: `at`) in one transaction with their journal rows. A job that
// was deleted, signed out or otherwise changed since `postponement` was checked is refused
// with a message and nothing is written.
Status store(QSqlDatabase db, const Postponement& postponement, const QString& userName,
             const QDateTime& at);

} // namespace postpone
