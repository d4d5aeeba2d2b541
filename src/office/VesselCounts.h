#pragma once

#include "office/OfficeUsers.h"

// What the fleet page counts of each vessel, kept as of the vessel's last Seq so that the
// page reads a few rows per vessel instead of counting millions of jobs: its running-hour
// jobs overdue (which depend on the readings, not on the day) and its calendar jobs per
// due date, from which the counts of any day are summed. A new day therefore needs no
// recount; a package applied recounts its vessel in its own transaction.
namespace office {

// Counts the vessel's jobs again, inside the caller's transaction, which holds the
// vessel's row locked (the lock a package takes), so that no package lands in between.
Status recountLocked(pg::Connection& db, qint64 vesselId);

// Recounts, each in a transaction of its own, the vessels that `user` sees whose counts are
// missing or older than their register (a vessel new to the office, or a register changed
// by other means than a package).
Status recountOutdated(pg::Connection& db, const OfficeUser& user);

} // namespace office
