/*
 * Turns a change-log filter into one SQL query on the Endringslogg journal and collects the
 * matching rows. statementOf builds the WHERE clause from the filter's dates, user and record
 * kind, adding parameters in the same order as their placeholders. read runs that query. Because a
 * row's component is known only after its subject is looked up, read applies the component filter
 * row by row in C++. Rows come back newest first by sequence number.
 */
#include "changelog/ChangeLog.h"

#include "changelog/ChangeWords.h"
#include "changelog/RecordTables.h"
#include "data/CaseFold.h"
#include "data/Sql.h"

#include <QDateTime>

namespace changelog {

namespace {

// The journal's moment of the start of a day of the user's clock.
QString startOf(const QDate& day) {
    // Local midnight is converted to UTC text in the journal's format so it compares directly with
    // At. For example, at UTC+2 it becomes 22:00 UTC of the day before.
    return QDateTime(day, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs);
}

bool under(const QString& number, const QString& component) {
    const QString folded = foldCase(number);
    const QString wanted = foldCase(component.trimmed());
    // Both sides are case-folded, and a number counts as under the component when it equals it or
    // continues after a dot. For example, component "601" takes "601" and "601.2" but not "6010".
    return folded == wanted || folded.startsWith(wanted + QLatin1Char('.'));
}

} // namespace

Statement statementOf(const Filter& filter) {
    QStringList conditions;
    QVariantList params;
    if (filter.from.isValid()) {
        conditions << QStringLiteral("At >= ?");
        params << startOf(filter.from);
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("At < ?");
        // The to day is included by bounding strictly below the start of the next day.
        params << startOf(filter.to.addDays(1));
    }
    if (!filter.user.isEmpty()) {
        // The collation the journal's index on UserName has, so that the index serves.
        conditions
            << QStringLiteral("UserName COLLATE %1 = ?").arg(QLatin1String(kFoldCaseCollation));
        params << filter.user;
    }
    // Users and Register records are found by operation or table, not through tablesOf.
    if (filter.kind == RecordKind::Users) {
        conditions << QStringLiteral("Op = 'event'");
    } else if (filter.kind == RecordKind::Register) {
        conditions << QStringLiteral("(Op = 'mark' OR TableName = 'Meta')");
    } else if (filter.kind != RecordKind::Any) {
        const QStringList tables = tablesOf(filter.kind);
        // One placeholder is added per table, and the names are appended in the same order. For
        // example, three tables give "TableName IN (?,?,?)".
        conditions << QStringLiteral("TableName IN (%1)")
                          .arg(QStringList(tables.size(), QStringLiteral("?")).join(u','));
        for (const QString& table : tables)
            params << table;
    }
    const QString where =
        conditions.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return {QStringLiteral("SELECT Seq, At, UserName, TableName, RowKey, Op, Before, After FROM"
                           " Endringslogg") +
                where + QStringLiteral(" ORDER BY Seq DESC"),
            params};
}

Status read(const QSqlDatabase& db, const Filter& filter, std::vector<Entry>* entries) {
    const Statement statement = statementOf(filter);
    // One Subjects serves the whole read, so a row it looks up for one entry is reused for later
    // entries about the same row.
    Subjects subjects(db);
    return sql::forEachRow(db, statement.text, statement.params, [&](const sql::RowReader& row) {
        Entry entry{row.integer(0), row.text(1), row.text(2), row.text(3),
                    row.text(4),    row.text(5), row.text(6), row.text(7)};
        // Only rows under the component are kept. The rows still arrive in the statement's
        // newest-first order.
        if (!filter.component.isEmpty() && !under(subjects.of(entry).component, filter.component))
            return;
        entries->push_back(std::move(entry));
    });
}

} // namespace changelog
