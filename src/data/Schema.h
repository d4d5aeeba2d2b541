#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QSqlDatabase>
#include <QStringList>

namespace schema {

// The ten tables every database must hold, Meta included.
const QStringList& tableNames();

// Creates every table and index of the current layout in an empty database, in one
// transaction. New databases carry Meta.UpdatedJbRHField, so no migration runs on them.
Status createCurrent(QSqlDatabase& db);

// An index of the current layout, on a column the program filters or joins on.
struct IndexDefinition {
    QString name;
    QString table;
    QString column;                  // several, comma-separated, for a composite index
    QString createStatement() const; // "CREATE INDEX IF NOT EXISTS ..."
    QStringList columns() const;
};
const QList<IndexDefinition>& indexDefinitions();

// Creates the indexes on the columns the program filters and joins on; skips those
// whose table or column is missing. Safe to run again.
Status createIndexes(QSqlDatabase& db);
// Drops and creates again the two indexes the expired-jobs query reads, which once held
// only their leading columns.
Status recreateExpiredJobsIndexes(QSqlDatabase& db);

struct ColumnName {
    QString table;
    QString column;
};
// The text columns that compare without regard to letter case (collation FOLDCASE):
// component numbers and the names of components, spare parts and suppliers. Job codes,
// departments and interval units stay exact.
const QList<ColumnName>& caseBlindColumns();

// The tables of `tableNames()` missing from the database.
Result<QStringList> missingTables(const QSqlDatabase& db);

Result<bool> hasColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// The declared type of a column in upper case ("INTEGER", "TEXT"), empty when absent.
Result<QString> columnType(const QSqlDatabase& db, const QString& table, const QString& column);

} // namespace schema
