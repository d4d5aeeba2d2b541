#pragma once

#include "changelog/ChangeLog.h"

#include <QString>

// What the change log knows of each journaled table: what a crew calls its rows, which column
// keys them in the journal, and which columns name a row and its component.
namespace changelog {

struct RecordTable {
    const char* table;
    const char* noun;            // "Job"
    const char* keyColumn;       // the column the journal's RowKey holds
    const char* nameColumn;      // nullptr: the rows have no name of their own
    const char* componentColumn; // nullptr: the rows belong to no component
    RecordKind kind;
};

// The table's entry; nullptr for a table the log does not know.
const RecordTable* recordTable(const QString& table);

// The tables of `kind` (none for Any, Users and Register, which are no tables).
QStringList tablesOf(RecordKind kind);

// What a crew calls a column ("due date" for ForfDato); the column's own name when unknown.
QString columnWords(const QString& column);

} // namespace changelog
