#include "data/TableRebuild.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace {

using sql::quotedName;

struct Column {
    QString name;
    QString type;
    bool primaryKey = false;
};

Result<QList<Column>> columnsOf(const QSqlDatabase& db, const QString& table) {
    QList<Column> columns;
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {table});
        !status)
        return status;
    while (query.next())
        columns.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() > 0});
    return columns;
}

Result<QStringList> indexStatements(const QSqlDatabase& db, const QString& table) {
    QStringList statements;
    QSqlQuery query(db);
    // Indexes with NULL sql are the automatic ones SQLite makes for constraints; they have no
    // statement that could be run again.
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index'"
                                     " AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"),
                      {table});
        !status)
        return status;
    while (query.next())
        statements << query.value(0).toString();
    return statements;
}

// The AutoNumber counter of `table`; invalid when it has none yet.
Result<QVariant> sequenceOf(const QSqlDatabase& db, const QString& table) {
    // sqlite_sequence exists only once some AUTOINCREMENT table has been created, so its presence
    // is counted first instead of querying a table that may not be there.
    const Result<int> sequenced = sql::count(db, QStringLiteral("SELECT count(*) FROM sqlite_master"
                                                                " WHERE name = 'sqlite_sequence'"));
    if (!sequenced.ok())
        return sequenced.status();
    if (*sequenced == 0)
        return QVariant();
    return sql::scalar(
        db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
        {table});
}

// Rebuilds `table` through a scratch copy; `change` may alter a column's definition
// (after its name) and the expression that copies its values.
Status
rebuildTable(QSqlDatabase& db, const QString& table,
             const std::function<void(const Column&, QString* declared, QString* copied)>& change) {
    const Result<QList<Column>> columns = columnsOf(db, table);
    if (!columns)
        return columns.status();
    if (columns->isEmpty())
        return Status::failure(QStringLiteral("Table %1 not found").arg(table));
    const Result<QVariant> createSql =
        sql::scalar(db,
                    QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"
                                   " AND name = ? COLLATE NOCASE"),
                    {table});
    if (!createSql.ok())
        return createSql.status();
    // Only the presence of the word anywhere in the stored CREATE text is checked, and the result
    // is applied to every primary-key column below.
    const bool autoIncrement =
        createSql->toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    const Result<QStringList> indexes = indexStatements(db, table);
    if (!indexes)
        return indexes.status();
    const Result<QVariant> sequence = sequenceOf(db, table);
    if (!sequence.ok())
        return sequence.status();

    QStringList definitions;
    QStringList names;
    QStringList selected;
    for (const Column& c : *columns) {
        QString declared = c.type;
        if (c.primaryKey)
            declared += autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                                      : QStringLiteral(" PRIMARY KEY");
        QString copied = quotedName(c.name);
        // Example: for changeColumnToText on CompNr declared INTEGER, declared becomes TEXT and
        // copied becomes a CAST of the quoted name AS TEXT. Every other column keeps its type and
        // is copied by name.
        change(c, &declared, &copied);
        definitions << quotedName(c.name) + QLatin1Char(' ') + declared;
        names << quotedName(c.name);
        selected << copied;
    }

    // A table already carrying the scratch name is dropped first, so CREATE TABLE cannot collide
    // with it.
    const QString scratch = quotedName(table + QStringLiteral("_rebuild"));
    const QStringList statements = {
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch),
        QStringLiteral("CREATE TABLE %1 (%2)").arg(scratch, definitions.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(scratch, names.join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")),
                 quotedName(table)),
        QStringLiteral("DROP TABLE %1").arg(quotedName(table)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(scratch, quotedName(table)),
    };
    // The index statements run after the rename: dropping the original removed its indexes, and
    // the statements name the table by its original name, which the copy now carries. The first
    // failing statement ends the rebuild with its status.
    for (const QString& statement : statements + *indexes) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    // Keep the AutoNumber counter where it was, so deleted ids are never handed out again.
    if (autoIncrement && sequence->isValid()) {
        // max keeps the higher of the counter the copy reached and the one saved before; for
        // example, a saved 120 with a highest copied id of 95 stays 120.
        return sql::run(
            db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
            {*sequence, table});
    }
    return Status::success();
}

} // namespace

Status changeColumnToText(QSqlDatabase& db, const QString& table, const QString& column) {
    return rebuildTable(db, table, [&column](const Column& c, QString* declared, QString* copied) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            return;
        *declared = QStringLiteral("TEXT");
        *copied = QStringLiteral("CAST(%1 AS TEXT)").arg(quotedName(c.name));
    });
}

Status collateColumns(QSqlDatabase& db, const QString& table, const QStringList& columns,
                      const QString& collation) {
    return rebuildTable(db, table, [&](const Column& c, QString* declared, QString*) {
        if (columns.contains(c.name, Qt::CaseInsensitive))
            *declared += QStringLiteral(" COLLATE ") + collation;
    });
}
