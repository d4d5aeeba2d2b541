#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// The chief engineer's approvals, journaled like every register table.
// Utsettelser: one row per postponement of a job (JobbID), with the due value before and
// after (ForfDato for a calendar job, GangTForfall for a running-hour job), the reason Grunn,
// who allowed it (Hvem) and when (Tidspunkt).
// HistorikkSignatur: the signature of a history entry (HistorikkID, and its JobbID, which a
// signed entry keeps), by whom and when. A signed entry, its signature and a job with signed
// entries cannot be deleted or changed: triggers refuse it, whichever program or tool tries.
// The job's trigger reads the signatures alone, so that rebuilding the history table leaves
// it valid.
// HistorikkRettelse: a history entry (HistorikkID) written to correct another (RetterID).
namespace schema {

inline constexpr char kPostponementTable[] = "Utsettelser";
inline constexpr char kSignatureTable[] = "HistorikkSignatur";
inline constexpr char kCorrectionTable[] = "HistorikkRettelse";

// The messages the refusing triggers raise, as the windows show them.
inline constexpr char kSignedEntryKept[] = "A signed history entry cannot be deleted or changed.";
inline constexpr char kSignedJobKept[] =
    "The job has history entries signed by the chief engineer and cannot be deleted.";

Status createPostponementTable(QSqlDatabase& db);
Status createSignatureTables(QSqlDatabase& db);

} // namespace schema
