#pragma once

#include "sync/Package.h"

#include <QSqlDatabase>
#include <optional>

namespace quorvel::sync {

// One package ready to go, with what the status lines say of it.
struct OutgoingPackage {
    Manifest manifest;
    qint64 rows = 0; // journal rows of a changes package, register rows of a snapshot part
    QByteArray bytes;
};

// The packages that bring an office holding `acknowledged` of this register's identity and
// generation (the last Seq it holds; nothing when it holds none) level with the register,
// in the order they are applied. A snapshot of the whole register goes when the office holds
// nothing of this generation, or when a mark after what it holds says "take the whole
// register" (the journal rows before the mark still go first, for the record ashore). No
// package goes over kMaxPackageBytes, except one of a single transaction that alone is
// larger. Read in one transaction, so a snapshot's parts and its Seq agree.
Result<std::vector<OutgoingPackage>> pendingPackages(QSqlDatabase db,
                                                     std::optional<qint64> acknowledged);

} // namespace quorvel::sync
