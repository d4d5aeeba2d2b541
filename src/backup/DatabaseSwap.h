#pragma once

#include "data/Status.h"

#include <QDateTime>
#include <QString>

class TDataForm;

// Checkpoints and closes the connection, so that the database file alone is the whole
// database and can be copied or replaced. Fails when a -wal or -shm file is left (another
// connection still holds the database); the connection stays closed either way.
Status closeDatabaseWhole(TDataForm& data);

// A free name beside the register `databasePath` for a copy of it kept aside, dated to the
// second: "Quorvel.db.<what>-2026-03-15-143005", then "-2", "-3"... when a copy of that
// second is there already, so no kept copy is ever written over.
QString keptRegisterFile(const QString& databasePath, const QString& what, const QDateTime& when);

// Why a swap failed, for the message the user sees.
enum class SwapFailure { None, InUse, Failed };

// Puts the checked database file `replacement` in place of the register `database` and
// opens it in `data`. When `data` has the register open: checkpoint and close (so that no
// -wal or -shm of the old file is left to pair with the new one), keep a copy of the old
// file as `keptCopy`, rename the replacement over it in one step and reopen; a failure
// reopens the previous database as it was. When the register could not be opened (missing
// or damaged), a file there is kept as `keptCopy` the same way, with its -wal beside the
// copy; it is never deleted.
Status swapDatabase(TDataForm& data, const QString& database, const QString& replacement,
                    const QString& keptCopy, SwapFailure* failure);

// Moves the register that could not be opened aside to `keptAs`, with its -wal, so that a
// new one can take its place; never deletes it. Nothing to do when there is none.
Status setRegisterAside(const QString& database, const QString& keptAs);
