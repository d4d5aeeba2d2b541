#pragma once

#include "data/Status.h"

#include <QString>

class TDataForm;

// Checkpoints and closes the connection, so that the database file alone is the whole
// database and can be copied or replaced. Fails when a -wal or -shm file is left (another
// connection still holds the database); the connection stays closed either way.
Status closeDatabaseWhole(TDataForm& data);

// Puts the checked database file `replacement` in place of the open database: checkpoint
// and close (so that no -wal or -shm of the old file is left to pair with the new one),
// keep a copy of the old file as `keptCopy`, rename the replacement over the database in
// one step and reopen. A failure reopens the previous database as it was.
Status swapDatabase(TDataForm& data, const QString& replacement, const QString& keptCopy);
