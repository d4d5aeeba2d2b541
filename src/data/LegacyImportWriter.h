#pragma once

#include "data/LegacyImportReader.h"
#include "data/Status.h"

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// Writes the tables copied from an .mdb into a new SQLite file. It talks to SQLite
// directly: an import is one prepared insert run per row, and the per-value bookkeeping
// of Qt's SQL layer would cost more than reading the .mdb does. Values are bound, never
// spliced; names come from the .mdb's catalogue and are quoted.
class LegacyImportWriter {
public:
    LegacyImportWriter() = default;
    ~LegacyImportWriter();
    LegacyImportWriter(const LegacyImportWriter&) = delete;
    LegacyImportWriter& operator=(const LegacyImportWriter&) = delete;

    // Opens the scratch file and begins the one transaction that holds every row.
    Status begin(const QString& path);
    Status commit();

    // Creates the table and prepares its insert; insert() then takes its rows.
    Status startTable(const LegacyTable& table);
    Status insert(const QVariantList& values);
    // The indexes of the current layout on this table's columns, once its rows are in.
    Status createIndexes(const LegacyTable& table);
    // SQLite would hand out max(id) + 1 next; Jet's counter may stand higher when the
    // newest rows were deleted, and those ids must never come back.
    Status keepAutoNumberCounter(const LegacyTable& table);

private:
    Status run(const QString& statement, const QVariantList& values = {});
    Status failure() const;
    void finishInsert();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    QList<bool> m_binary; // per column of the insert: bind bytes as a blob
};
