#pragma once

#include "office/Pg.h"

namespace office {

// The database connection of the calling worker thread, opened on first use and opened
// again when the last one broke (the database restarted); the failure when it cannot be.
Result<pg::Connection*> workerDatabase(const QByteArray& conninfo);

} // namespace office
