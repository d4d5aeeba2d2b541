#pragma once

#include "data/Result.h"
#include "jobs/JobStore.h"

#include <QSqlDatabase>
#include <optional>

// History the chief engineer has signed: a signed entry is kept, and so is its job (the
// register's triggers refuse their delete; these reads let a command say why before it
// asks), and a correction of a signed entry is a new entry that names it.
namespace history {

Result<bool> isSigned(const QSqlDatabase& db, qint64 historyId);
// Whether any history entry of job `jobId` is signed.
Result<bool> jobHasSignedEntries(const QSqlDatabase& db, qint64 jobId);

// Writes `entry` as a new history entry of the same job and component as the signed entry
// `corrects`, linked to it, in one transaction; the corrected entry stays as it is. Answers
// the new entry's ID.
Result<qint64> recordCorrection(QSqlDatabase db, qint64 corrects, const HistoryEntry& entry);
// The entry `historyId` corrects, or nothing when it corrects none.
Result<std::optional<qint64>> correctedEntry(const QSqlDatabase& db, qint64 historyId);

} // namespace history
