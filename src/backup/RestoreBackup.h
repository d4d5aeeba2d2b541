#pragma once

#include "backup/ArchiveHooks.h"
#include "data/Status.h"

#include <QString>

class TDataForm;

// How a restore ended, so that the window can tell a damaged archive from a file that is
// no Quorvel archive at all, and the user's own Cancel from both.
struct RestoreOutcome {
    enum class Failure {
        None,
        Cancelled,     // the user gave up (the progress's Cancel, a volume not brought)
        MissingVolume, // a volume of the archive is not found and there was nobody to ask
        Failed,        // the archive's data could not be restored or put in place
        Unreadable,    // not a readable archive holding one sound Quorvel database
        InUse,         // another connection holds the register, which stays as it was
    } failure = Failure::None;
    bool imported = false; // the archive held the earlier program's quorvel.mdb
};

// Replaces the register `database` by the one database file in `archive`. `data` has the
// register open, or not when it is missing or could not be opened. The file is restored
// into a temporary folder beside the register and checked (it opens, its quick check
// passes, the layout's tables are there); an archive of the earlier program's quorvel.mdb
// is imported first. Only then does it take the register's place (swapDatabase): the
// previous file is kept as `keptAs` (keptRegisterFile), the new one is opened in `data` and
// brought to the current layout. A failure at any point leaves the previous register as it
// was, and open when it was.
Status restoreBackup(TDataForm& data, const QString& database, const QString& archive,
                     const QString& keptAs, const ArchiveHooks& hooks, RestoreOutcome* outcome);
