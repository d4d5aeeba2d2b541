#pragma once

#include "office/Pg.h"

namespace office {

// Keeps whether the vessel's chain of changes verified when it was last checked, for the
// fleet page to show.
Status recordChainVerdict(pg::Connection& db, int vesselId, bool verified);

} // namespace office
