#pragma once

#include "office/ChangeApply.h"

namespace quorvel::sync {
struct TableRows;
}

namespace office {

// Empties the vessel's copy of every table and loads the snapshot's rows (of all its
// parts) by COPY. Runs inside the caller's transaction, so the copy is replaced whole or
// not at all.
Status replaceCopy(pg::Connection& db, const RegisterLayout& layout, int vesselId,
                   const std::vector<const quorvel::sync::TableRows*>& tables,
                   std::optional<PackageFault>* fault);

} // namespace office
