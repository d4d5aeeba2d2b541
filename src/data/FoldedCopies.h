#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Columns searched for a piece of text without regard to letter case keep a copy folded
// by foldCase beside them, so a search is a plain LIKE on stored text instead of a call
// of foldcase() on every row. Triggers refresh a copy on every insert and on every update
// of its column, whoever writes: the windows, the legacy import, tests, tools.
namespace schema {

struct FoldedCopies {
    QString table;
    QStringList columns; // each gets the column foldedCopyOf(column)
};

// The supplier columns the supplier search looks in.
const FoldedCopies& supplierFoldedCopies();

// The name of the column that holds `column` folded.
QString foldedCopyOf(const QString& column);

// Whether `column` of `table` is one of the copies: derived, so never journaled or sent.
bool isFoldedCopy(const QString& table, const QString& column);

// Adds the missing copies of the columns present, fills every copy from its column and
// creates the triggers that keep them. Needs foldcase() on the connection; safe to run
// again, also after the table was rebuilt without its triggers.
Status createFoldedCopies(QSqlDatabase& db, const FoldedCopies& copies = supplierFoldedCopies());

} // namespace schema
