#pragma once

#include "backup/ArchiveHooks.h"
#include "data/Status.h"

#include <QString>

class TDataForm;

// How a restore ended, so that the window can tell a damaged archive from a file that is
// no Quorvel archive at all.
struct RestoreOutcome {
    enum class Failure {
        None,
        Failed,     // the archive's data could not be restored, or the run was cancelled
        Unreadable, // not a readable archive holding one sound Quorvel database
    } failure = Failure::None;
    bool imported = false; // the archive held the earlier program's quorvel.mdb
};

// Name the previous database keeps after a restore replaced it.
QString databaseBeforeRestoreFile(const QString& databasePath);

// Replaces the open database by the one database file in `archive`. The file is restored
// into a temporary file beside the database and checked (it opens, its quick check passes,
// the layout's tables are there); an archive of the earlier program's quorvel.mdb is
// imported first. Only then is the connection closed with a checkpoint, the previous file
// kept as "<database>.before-restore", the new one renamed over it in one step, reopened and
// brought to the current layout. A failure at any point leaves the previous database as it
// was and open.
Status restoreBackup(TDataForm& data, const QString& archive, const ArchiveHooks& hooks,
                     RestoreOutcome* outcome);
