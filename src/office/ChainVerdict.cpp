/*
 * Stores a chain check's outcome as a boolean on the vessel row; an unknown id changes no row.
 */
#include "office/ChainVerdict.h"

namespace office {

Status recordChainVerdict(pg::Connection& db, int vesselId, bool verified) {
    return db.run("UPDATE quorvel.vessel SET chain_verified = $2::boolean WHERE id = $1",
                  {pg::number(vesselId), verified ? "true" : "false"});
}

} // namespace office
