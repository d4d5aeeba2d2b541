/*
 * Turns one vessel's journal rows into SQL on the office's copy tables and runs them together.
 * applyChanges skips rows already held and the journal's own rows, and finds each row's table
 * layout. A RowChange then builds one parameterised statement per row. A fault found while
 * planning ends the call before anything is sent. The statements then go through one pipeline, and
 * each update or delete must have changed exactly one row.
 */
#include "office/ChangeApply.h"

#include "office/ColumnValue.h"
#include "office/OfficeSchema.h"
#include "sync/Package.h"

#include <QJsonObject>

namespace office {

namespace {

// One column value of a journal row, ready to bind. `text` comes from columnValue, and a null
// array there binds NULL.
struct Value {
    QByteArray column; // quoted
    QByteArray type;   // bigint or text
    QByteArray text;   // null: NULL
};

// The statement of one journal row, and whether it must change exactly one row.
struct Planned {
    pg::Statement statement;
    bool changesOne = false;
    // Points into the caller's rows, which outlive the plan. It is used only to name the row in a
    // fault once the pipeline has run.
    const quorvel::sync::ChangeRow* row = nullptr;
};

// Plans the statement of one journal row. It lives for one plan() call and holds references to the
// layout and the row. m_params is rebuilt by each statement builder.
class RowChange {
public:
    RowChange(const TableLayout& table, int vesselId, const quorvel::sync::ChangeRow& row,
              std::optional<PackageFault>* fault)
        : m_table(table), m_vessel(pg::number(vesselId)), m_row(row), m_fault(fault) {}

    // Operation names match exactly, so "Insert" is refused. add is the last step of each builder,
    // so a fault leaves `planned` untouched.
    Status plan(std::vector<Planned>* planned) {
        m_planned = planned;
        if (m_row.op == QLatin1String("insert"))
            return insert();
        if (m_row.op == QLatin1String("update"))
            return update();
        if (m_row.op == QLatin1String("delete"))
            return remove();
        return refuse(QStringLiteral("the operation \"%1\" is unknown").arg(m_row.op));
    }

private:
    // Puts the Seq and table before the reason, e.g. "Seq 12 (Jobber): the column "X" is unknown".
    // It returns the same text as the failure.
    Status refuse(const QString& reason) {
        *m_fault =
            PackageFault{QStringLiteral("Seq %1 (%2): %3").arg(m_row.seq).arg(m_row.table, reason)};
        return Status::failure(m_fault->value().reason);
    }

    // The values of `object`, each checked against the table's columns.
    Status valuesOf(const std::optional<QJsonObject>& object, QList<Value>* values) {
        // A missing object yields no values and no fault. This is the case for an insert's before
        // or a delete's after.
        if (!object)
            return Status::success();
        for (auto it = object->begin(); it != object->end(); ++it) {
            const int column = m_table.indexOf(it.key());
            if (column < 0)
                return refuse(QStringLiteral("the column \"%1\" is unknown").arg(it.key()));
            // The column's whole flag chooses how the JSON value is read. A failure message is
            // prefixed with the JSON key.
            Result<QByteArray> text = columnValue(it.value(), m_table.whole.at(column));
            if (!text)
                return refuse(QStringLiteral("%1: %2").arg(it.key(), text.message()));
            values->append({pg::name(m_table.columns.at(column)),
                            m_table.whole.at(column) ? "bigint" : "text", *text});
        }
        return Status::success();
    }

    // The key a row is known by in the copy, from `values` when they hold the key column.
    QByteArray keyIn(const QList<Value>& values, const QByteArray& otherwise) const {
        // With a rowid key, `otherwise` is used. Otherwise the key column's value in `values`
        // wins: an after that sets the key column to 7 moves row_key to "7". If the key column is
        // absent, `otherwise` is kept.
        if (!m_table.keyIsRowid()) {
            const QByteArray key = pg::name(m_table.columns.at(m_table.indexOf(m_table.keyColumn)));
            for (const Value& value : values) {
                if (value.column == key)
                    return value.text;
            }
        }
        return otherwise;
    }

    QByteArray parameter(const Value& value) {
        m_params << value.text;
        // Placeholders are numbered by position in m_params. With vessel and key already at $1 and
        // $2, the first value becomes $3::bigint or $3::text.
        return '$' + QByteArray::number(m_params.size()) + "::" + value.type;
    }

    // The row with the key and the values of `before` closest to it. The key is compared
    // with "=", which the (vessel_id, row_key) index serves; the journal names every row.
    QByteArray target(const QList<Value>& before, const QByteArray& key) {
        // Resets the parameters to $1 vessel and $2 key. It must therefore run before any other
        // parameter of the same statement is added.
        m_params = {m_vessel, key};
        // Each before column adds 1 when it matches, and NULL matches NULL. With two before
        // columns of which only the first matches, closeness is 0 + 1 + 0 = 1.
        QByteArray closeness = "0";
        for (const Value& value : before)
            closeness +=
                " + (" + value.column + " IS NOT DISTINCT FROM " + parameter(value) + ")::int";
        // When no row has the key, the subquery gives NULL and the ctid comparison matches
        // nothing. The statement then changes 0 rows and applyChanges refuses the package.
        return "ctid = (SELECT ctid FROM " + copyTable(m_table.table) +
               " WHERE vessel_id = $1 AND row_key = $2 ORDER BY " + closeness + " DESC LIMIT 1)";
    }

    Status add(const QByteArray& statement, bool changesOne) {
        // The statement keeps the parameters as they stand at this point.
        m_planned->push_back({{statement, m_params}, changesOne, &m_row});
        return Status::success();
    }

    Status insert() {
        QList<Value> after;
        if (Status status = valuesOf(m_row.after, &after); !status)
            return status;
        // The insert sets vessel_id and row_key itself, then binds one parameter per column named
        // in after. An empty after inserts only these two.
        m_params = {m_vessel, keyIn(after, m_row.rowKey.toUtf8())};
        QByteArray columns = "vessel_id, row_key";
        QByteArray values = "$1, $2";
        for (const Value& value : after) {
            columns += ", " + value.column;
            values += ", " + parameter(value);
        }
        // Not held to one changed row, since an insert adds a row whatever the copy holds.
        return add("INSERT INTO " + copyTable(m_table.table) + " (" + columns + ") VALUES (" +
                       values + ')',
                   false);
    }

    Status update() {
        QList<Value> before, after;
        if (Status status = valuesOf(m_row.before, &before); !status)
            return status;
        if (Status status = valuesOf(m_row.after, &after); !status)
            return status;
        const QByteArray rowKey = m_row.rowKey.toUtf8();
        // The row is found under the key it had before, while row_key is set from after. The WHERE
        // is built first because target resets the parameters.
        const QByteArray where = target(before, keyIn(before, rowKey));
        // The column is empty: this Value only binds the new key as text.
        QByteArray sets = "row_key = " + parameter({{}, "text", keyIn(after, rowKey)});
        for (const Value& value : after)
            sets += ", " + value.column + " = " + parameter(value);
        return add("UPDATE " + copyTable(m_table.table) + " SET " + sets + " WHERE " + where, true);
    }

    Status remove() {
        QList<Value> before;
        if (Status status = valuesOf(m_row.before, &before); !status)
            return status;
        // A delete looks the row up by the journal's rowKey, without keyIn.
        const QByteArray where = target(before, m_row.rowKey.toUtf8());
        return add("DELETE FROM " + copyTable(m_table.table) + " WHERE " + where, true);
    }

    const TableLayout& m_table;
    QByteArray m_vessel;
    const quorvel::sync::ChangeRow& m_row;
    // The caller's fault slot, filled by refuse.
    std::optional<PackageFault>* m_fault;
    pg::Params m_params;
    std::vector<Planned>* m_planned = nullptr;
};

} // namespace

Status applyChanges(pg::Connection& db, const RegisterLayout& layout, int vesselId,
                    const std::vector<quorvel::sync::ChangeRow>& rows, qint64 afterSeq,
                    std::optional<PackageFault>* fault) {
    std::vector<Planned> planned;
    for (const quorvel::sync::ChangeRow& row : rows) {
        // Rows held already, and the journal's own rows, which change no row of the copy.
        if (row.seq <= afterSeq || row.op == QLatin1String("mark") ||
            row.op == QLatin1String("event"))
            continue;
        // A table missing from the layout is a fault of the package.
        const TableLayout* table = layout.find(row.table);
        if (!table) {
            *fault = PackageFault{
                QStringLiteral("Seq %1: the table \"%2\" is unknown").arg(row.seq).arg(row.table)};
            return Status::failure(fault->value().reason);
        }
        // One RowChange per row. On failure, refuse has already filled the fault.
        if (Status status = RowChange(*table, vesselId, row, fault).plan(&planned); !status)
            return status;
    }
    std::vector<pg::Statement> statements;
    statements.reserve(planned.size());
    for (const Planned& change : planned)
        statements.push_back(change.statement);
    // One round of statements. The result holds each statement's count of changed rows, in the
    // order sent.
    Result<std::vector<qint64>> changed = db.pipeline(statements);
    // A failure here leaves the fault unset, so it is not taken as a fault of the package.
    if (!changed)
        return changed.status();
    // Counts are checked only after every statement has run, so later rows have already changed
    // the copy when an earlier update or delete misses. The first such row in row order is named.
    for (size_t i = 0; i < planned.size(); ++i) {
        if (planned[i].changesOne && changed->at(i) != 1) {
            const quorvel::sync::ChangeRow& row = *planned[i].row;
            *fault = PackageFault{QStringLiteral("Seq %1 (%2): the row \"%3\" is not in the "
                                                 "office's copy")
                                      .arg(row.seq)
                                      .arg(row.table, row.rowKey)};
            return Status::failure(fault->value().reason);
        }
    }
    return Status::success();
}

} // namespace office
