#pragma once

#include "data/Progress.h"
#include "data/Status.h"

#include <QList>
#include <QString>
#include <functional>

// Rows taken over from an Access database, per table, in the order they were copied.
struct LegacyImportSummary {
    struct TableRows {
        QString table;
        qint64 rows = 0;
    };
    QList<TableRows> tables;

    qint64 rows(const QString& table) const; // 0 for a table not copied
    qint64 totalRows() const;
};

// Work on the complete imported file, under its temporary name, before it takes the
// target's name (the schema upgrade); a failure leaves no target.
using LegacyImportFinish = std::function<Status(const QString& importedPath)>;

// Copies the ten tables of an Access database of the earlier Windows program into a new
// SQLite database at `targetDbPath`: every row, id and extra column, the AutoNumber
// counters, then the indexes. `progress` counts rows copied of all rows and names the table
// being copied; the import cannot be cancelled. The new file is written under a temporary name in
// the target folder, handed to `finish` when given, and renamed into place only when both
// succeeded, so a failure leaves no target behind; the .mdb is only read. Refuses an
// existing target. The layout comes over as the .mdb has it: the schema upgrade is the
// caller's, in `finish` or on the result.
Status importLegacyDatabase(const QString& mdbPath, const QString& targetDbPath,
                            LegacyImportSummary* summary = nullptr, const Progress& progress = {},
                            const LegacyImportFinish& finish = {});
