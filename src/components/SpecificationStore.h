#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// What a specification holds besides its component number.
struct SpecificationEntry {
    QString serieNr;
    QString fabrikat;
    QString divInfo;
    bool critical = false; // KriftiskFSikkerhet
};

// A stored specification. The table has no key of its own, so the row is told by its
// rowid: a second row with the same number (from an older file) is never touched by an
// edit of the first.
struct StoredSpecification {
    qint64 rowid = 0;
    SpecificationEntry entry;
};

namespace specifications {

// The first specification of `number` in stored order: the one the Specification tab shows.
Result<std::optional<StoredSpecification>> first(const QSqlDatabase& db, const QString& number);

// Writes `entry` for the component `number` (trimmed): a new row when `rowid` is nothing,
// else that row.
Status save(const QSqlDatabase& db, const QString& number, const SpecificationEntry& entry,
            std::optional<qint64> rowid);

} // namespace specifications
