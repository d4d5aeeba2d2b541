#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// SQLite cannot change a column's type in place. This rebuilds `table` with `column`
// declared TEXT, turning every stored value into its decimal text, and keeps every
// other column (extra ones included), every row, every id, the AutoNumber counter and
// the indexes. The caller runs it inside a transaction.
Status changeColumnToText(QSqlDatabase& db, const QString& table, const QString& column);

// Rebuilds `table` the same way with `columns` declared with `collation`, so that their
// comparisons and the indexes on them follow it.
Status collateColumns(QSqlDatabase& db, const QString& table, const QStringList& columns,
                      const QString& collation);
