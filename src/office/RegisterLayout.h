#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The journaled tables of the register as the ship's program of this build makes them:
// the office keeps a copy of each per vessel, with the same column names.
namespace office {

struct TableLayout {
    QString table;
    QStringList columns;
    QList<bool> whole; // per column: declared INTEGER (kept as bigint), else text
    QString keyColumn; // the column the journal's RowKey names; "rowid" when none

    // The column's index, compared without regard to case (an upgraded register may spell
    // a column otherwise than a new one); -1 when absent.
    int indexOf(const QString& column) const;
    bool keyIsRowid() const { return keyColumn == QLatin1String("rowid"); }
};

struct RegisterLayout {
    QList<TableLayout> tables;
    // The table by name, compared without regard to case; nullptr when unknown.
    const TableLayout* find(const QString& table) const;
};

// Read once from a register made new in a scratch folder, so that the office's copy
// follows every layout step of the ship's program.
Result<RegisterLayout> registerLayout();

} // namespace office
