#include "data/FoldedCopies.h"
#include "data/Journal.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <algorithm>

// The journal's triggers, written from the columns each table holds when they are made.
namespace journal {

namespace {

using sql::quotedName;

struct Column {
    QString name;
};

// The journaled columns: every column but the derived folded copies.
Status columnsOf(const QSqlDatabase& db, const QString& table, QList<Column>* columns) {
    QSqlQuery query(db);
    if (Status status =
            sql::exec(query, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        !status)
        return status;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!schema::isFoldedCopy(table, name))
            columns->append({name});
    }
    // By name, so that a register whose upgrade appended a column gets the triggers of a
    // register made new.
    std::sort(columns->begin(), columns->end(), [](const Column& a, const Column& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return Status::success();
}

QString keyColumn(const QString& table, const QList<Column>& columns) {
    QStringList names;
    for (const Column& column : columns)
        names << column.name;
    const QString key = rowKeyColumn(table, names);
    return key == QLatin1String("rowid") ? key : quotedName(key);
}

QString literal(const QString& text) {
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString objectOf(const QString& row, const QList<Column>& columns) {
    QStringList arguments;
    for (const Column& column : columns)
        arguments << literal(column.name) << row + QLatin1Char('.') + quotedName(column.name);
    return QStringLiteral("journal_row(") + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Compared as stored: a case-blind column's "pump" changed to "Pump" is a change.
QString anyChangeOf(const QList<Column>& columns) {
    QStringList arguments;
    for (const Column& column : columns) {
        const QString name = quotedName(column.name);
        arguments << QStringLiteral("OLD.") + name << QStringLiteral("NEW.") + name;
    }
    return QStringLiteral("journal_differs(") + arguments.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// The object of only the columns the update changed, with the values of `side` (0 old,
// 1 new), made by one function call: SQLite compiles a table's triggers whenever a
// statement on it is prepared, and a trigger built of an expression per column cost more to
// compile than the write it journals.
QString changedOf(int side, const QList<Column>& columns) {
    QStringList arguments{QString::number(side)};
    for (const Column& column : columns) {
        const QString name = quotedName(column.name);
        arguments << literal(column.name) << QStringLiteral("OLD.") + name
                  << QStringLiteral("NEW.") + name;
    }
    return QStringLiteral("journal_changed(") + arguments.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QString triggerName(const QString& table, const QString& op) {
    return quotedName(QStringLiteral("%1_%2_%3").arg(QLatin1String(kTable), table, op));
}

QStringList triggersOf(const QString& table, const QList<Column>& columns) {
    const QString key = keyColumn(table, columns);
    // Put together by concatenation: the parts hold SQL text that arg() would scan again.
    const auto trigger = [&](const QString& op, const QString& when, const QString& row,
                             const QString& before, const QString& after) {
        return QStringLiteral("CREATE TRIGGER ") + triggerName(table, op) +
               QStringLiteral(" AFTER ") + op.toUpper() + QStringLiteral(" ON ") +
               quotedName(table) + QStringLiteral(" WHEN ") + when +
               QStringLiteral(" BEGIN INSERT INTO Endringslogg (At, UserName, TxId, TableName,"
                              " RowKey, Op, Before, After) VALUES (strftime('%Y-%m-%dT%H:%M:%fZ',"
                              " 'now'), journal_user(), journal_tx((SELECT TxId FROM"
                              " Endringslogg ORDER BY Seq DESC LIMIT 1)), ") +
               literal(table) + QStringLiteral(", CAST(") + row + QLatin1Char('.') + key +
               QStringLiteral(" AS TEXT), ") + literal(op) + QStringLiteral(", ") + before +
               QStringLiteral(", ") + after + QStringLiteral("); END");
    };
    const QString on = QStringLiteral("journal_on()");
    return {
        trigger(QStringLiteral("insert"), on, QStringLiteral("NEW"), QStringLiteral("NULL"),
                objectOf(QStringLiteral("NEW"), columns)),
        trigger(QStringLiteral("update"), on + QStringLiteral(" AND ") + anyChangeOf(columns),
                QStringLiteral("NEW"), changedOf(0, columns), changedOf(1, columns)),
        trigger(QStringLiteral("delete"), on, QStringLiteral("OLD"),
                objectOf(QStringLiteral("OLD"), columns), QStringLiteral("NULL")),
    };
}

Result<bool> hasTable(const QSqlDatabase& db, const QString& table) {
    return sql::exists(db,
                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                      " AND name = ? COLLATE NOCASE"),
                       {table});
}

} // namespace

QString rowKeyColumn(const QString& table, const QStringList& columns) {
    QStringList wanted = {QStringLiteral("ID")};
    if (table.compare(QLatin1String("HovedComp"), Qt::CaseInsensitive) == 0)
        wanted << QStringLiteral("CompNr");
    else if (table.compare(QLatin1String("UnderComp"), Qt::CaseInsensitive) == 0 ||
             table.compare(QLatin1String("Spesifikasjoner"), Qt::CaseInsensitive) == 0)
        wanted << QStringLiteral("UnderKompNr");
    for (const QString& name : wanted) {
        for (const QString& column : columns) {
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                return column;
        }
    }
    return QStringLiteral("rowid");
}

Status dropTriggers(QSqlDatabase& db) {
    QStringList names;
    QSqlQuery existing(db);
    // GLOB takes the underscore as itself; the journal's own guards are not dropped.
    if (Status status =
            sql::exec(existing,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type ="
                                     " 'trigger' AND name GLOB ? AND tbl_name <> ?"),
                      {QLatin1String(kTable) + QStringLiteral("_*"), QLatin1String(kTable)});
        !status)
        return status;
    while (existing.next())
        names << existing.value(0).toString();
    existing.finish();
    for (const QString& name : names) {
        if (Status status = sql::run(db, QStringLiteral("DROP TRIGGER %1").arg(quotedName(name)));
            !status)
            return status;
    }
    return Status::success();
}

Status createTriggers(QSqlDatabase& db) {
    if (Status status = dropTriggers(db); !status)
        return status;
    QStringList statements;
    for (const QString& table : journaledTables()) {
        const Result<bool> present = hasTable(db, table);
        if (!present.ok())
            return present.status();
        if (!*present)
            continue;
        QList<Column> columns;
        if (Status status = columnsOf(db, table, &columns); !status)
            return status;
        statements << triggersOf(table, columns);
    }
    for (const QString& statement : statements) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    return Status::success();
}

} // namespace journal
