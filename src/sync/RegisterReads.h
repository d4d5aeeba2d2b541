#pragma once

#include "sync/Package.h"

#include <QSqlDatabase>
#include <functional>

// What packages are made of, read from the register.
namespace quorvel::sync::registerreads {

// The journal's last Seq; 0 when it has no row.
Result<qint64> lastSeq(const QSqlDatabase& db);

// The Seq of the first mark ("take the whole register") after `afterSeq`, if any.
Result<std::optional<qint64>> firstMarkAfter(const QSqlDatabase& db, qint64 afterSeq);

// The chain hash of the journal row `seq`: the head a package ending there carries; "" for
// Seq 0 (no row yet).
Result<QString> chainHashAt(const QSqlDatabase& db, qint64 seq);

// Journal rows with afterSeq < Seq <= lastSeq, in Seq order.
Result<std::vector<ChangeRow>> journalRows(const QSqlDatabase& db, qint64 afterSeq, qint64 lastSeq);

// Every journaled table the register holds, in the journal's order: `table` with its
// columns (and no rows) first, then `row` once for each of its rows, in rowid order.
Status forEachTableRow(const QSqlDatabase& db, const std::function<void(const TableRows&)>& table,
                       const std::function<void(const QJsonArray&)>& row);

} // namespace quorvel::sync::registerreads
