#pragma once

#include "office/Pg.h"
#include "office/RegisterLayout.h"

#include <vector>

namespace quorvel::sync {
struct ChangeRow;
}

namespace office {

// A fault of the package itself (an unknown column, a row the copy lacks): the package is
// refused, not retried.
struct PackageFault {
    QString reason;
};

// Applies journal rows, in Seq order, to the vessel's copy: an insert adds the row, an
// update changes the columns it names in the row its key names, a delete removes that row,
// a mark changes no row. Where a key names several rows (component numbers need not be
// unique), the row whose values match the row's "before" best is taken, as on the ship.
// Runs inside the caller's transaction.
Status applyChanges(pg::Connection& db, const RegisterLayout& layout, int vesselId,
                    const std::vector<quorvel::sync::ChangeRow>& rows, qint64 afterSeq,
                    std::optional<PackageFault>* fault);

} // namespace office
