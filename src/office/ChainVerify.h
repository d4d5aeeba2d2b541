#pragma once

#include "office/ChainState.h"

// Walks every journal row the office holds of a vessel, generation by generation in Seq
// order, and recomputes each hashed row from the one before it (or from the head a
// snapshot brought, where the rows begin after one). Rows sent before ships sent hashes
// are passed over; the first hashed row after them is taken as it stands.
namespace office {

// What was found, also kept as the vessel's chain state. A break found before (a package
// refused for not chaining) stays Broken even when the rows held all fit.
Result<ChainState> verifyVesselChain(pg::Connection& db, int vesselId);

} // namespace office
