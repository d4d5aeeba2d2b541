/*
 * Replaces a vessel's office copy from a snapshot: replaceCopy first deletes the vessel's rows
 * from every table in the layout, then loads each part of the snapshot with a TableLoad. TableLoad
 * maps the part's columns to the layout's, turns each value into text with columnValue and sends
 * all rows in one COPY. A fault of the package (an unknown table or column, a row of the wrong
 * width, a value that will not convert) fills *fault and fails; a database failure fails without
 * filling it.
 */
#include "office/SnapshotApply.h"

#include "data/FoldedCopies.h"
#include "office/ColumnValue.h"
#include "office/CopyText.h"
#include "office/OfficeSchema.h"
#include "sync/Package.h"

namespace office {

namespace {

class TableLoad {
public:
    TableLoad(const TableLayout& layout, const quorvel::sync::TableRows& rows, qint64 ordinalBase,
              std::optional<PackageFault>* fault)
        : m_layout(layout), m_rows(rows), m_ordinalBase(ordinalBase), m_fault(fault) {}

    Status load(pg::Connection& db, int vesselId) {
        // vessel_id and row_key come first in every COPY row, then the kept columns in the
        // snapshot's order.
        QByteArray columns = "vessel_id, row_key";
        for (const QString& name : m_rows.columns) {
            // The folded copies are derived on the ship; the office has no use for them.
            if (schema::isFoldedCopy(m_layout.table, name)) {
                // -1 keeps m_columns aligned with the snapshot's positions while the column itself
                // is not sent.
                m_columns << -1;
                continue;
            }
            const int column = m_layout.indexOf(name);
            if (column < 0)
                return refuse(QStringLiteral("the column \"%1\" is unknown").arg(name));
            m_columns << column;
            // The layout's spelling is used, which may differ in case from the snapshot's.
            columns += ", " + pg::name(m_layout.columns.at(column));
        }
        // Rows of a table without a key column of its own are known by their place, which
        // is their row number on a ship whose rows of that table were never deleted.
        const int key = m_layout.keyIsRowid()
                            ? -1
                            : int(m_columns.indexOf(m_layout.indexOf(m_layout.keyColumn)));
        QByteArray data;
        const QByteArray vessel = pg::number(vesselId);
        qint64 ordinal = 0;
        for (const QJsonArray& row : m_rows.rows) {
            // The ordinal counts from 1 within this part and is added to the rows of earlier
            // parts: after a first part of 100 rows, the next part's first row gets 101.
            ++ordinal;
            if (row.size() != m_columns.size())
                return refuse(QStringLiteral("a row holds %1 values for %2 columns")
                                  .arg(row.size())
                                  .arg(m_columns.size()));
            QList<QByteArray> values;
            for (int i = 0; i < row.size(); ++i) {
                if (m_columns.at(i) < 0) {
                    // A placeholder keeps values aligned with the snapshot's positions; it is
                    // skipped when the row is written.
                    values << QByteArray();
                    continue;
                }
                Result<QByteArray> value =
                    columnValue(row.at(i), m_layout.whole.at(m_columns.at(i)));
                if (!value)
                    return refuse(
                        QStringLiteral("%1: %2").arg(m_rows.columns.at(i), value.message()));
                values << *value;
            }
            // Fields are tab-separated and each row ends in a newline, COPY's text format.
            data += vessel + '\t';
            appendCopyValue(data, key >= 0 ? values.at(key)
                                           : QByteArray::number(m_ordinalBase + ordinal));
            for (int i = 0; i < values.size(); ++i) {
                if (m_columns.at(i) < 0)
                    continue;
                data += '\t';
                appendCopyValue(data, values.at(i));
            }
            data += '\n';
        }
        // A part with no rows still runs the COPY, with empty data.
        return db.copyIn("COPY " + copyTable(m_layout.table) + " (" + columns + ") FROM STDIN",
                         data);
    }

private:
    // The reason names the table, and the failure carries the same text as the fault.
    Status refuse(const QString& reason) {
        *m_fault = PackageFault{QStringLiteral("snapshot of %1: %2").arg(m_layout.table, reason)};
        return Status::failure(m_fault->value().reason);
    }

    const TableLayout& m_layout;
    const quorvel::sync::TableRows& m_rows;
    qint64 m_ordinalBase;
    std::optional<PackageFault>* m_fault;
    QList<int> m_columns;
};

} // namespace

Status replaceCopy(pg::Connection& db, const RegisterLayout& layout, int vesselId,
                   const std::vector<const quorvel::sync::TableRows*>& tables,
                   std::optional<PackageFault>* fault) {
    // Every table of the layout is emptied, also one the snapshot does not carry, which then stays
    // empty.
    for (const TableLayout& table : layout.tables) {
        if (Status status =
                db.run("DELETE FROM " + copyTable(table.table) + " WHERE vessel_id = $1",
                       {pg::number(vesselId)});
            !status)
            return status;
    }
    QHash<QString, qint64> loaded; // rows per table so far, for the places of rowid rows
    for (const quorvel::sync::TableRows* rows : tables) {
        const TableLayout* table = layout.find(rows->table);
        if (!table) {
            *fault = PackageFault{
                QStringLiteral("snapshot: the table \"%1\" is unknown").arg(rows->table)};
            return Status::failure(fault->value().reason);
        }
        // value gives 0 for the first part of a table.
        TableLoad load(*table, *rows, loaded.value(table->table), fault);
        if (Status status = load.load(db, vesselId); !status)
            return status;
        // Counted under the layout's spelling, so parts naming the table in other cases share one
        // count.
        loaded[table->table] += qint64(rows->rows.size());
    }
    return Status::success();
}

} // namespace office
