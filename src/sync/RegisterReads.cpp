#include "sync/RegisterReads.h"

#include "data/Journal.h"
#include "data/Sql.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace quorvel::sync::registerreads {

namespace {

// A NULL column gives nothing. Non-JSON text gives an empty object, since Qt's fromJson returns a
// null document for it.
std::optional<QJsonObject> objectOf(QByteArrayView json) {
    if (json.isNull())
        return std::nullopt;
    return QJsonDocument::fromJson(json.toByteArray()).object();
}

// NULL as a null QString and an empty text as an empty one that is not null: the chain
// hashes the two apart.
QString textOrNull(const sql::RowReader& row, int column) {
    if (row.isNull(column))
        return {};
    const QString text = row.text(column);
    // A present empty text is forced to a non-null empty string, so it stays apart from NULL.
    return text.isNull() ? QStringLiteral("") : text;
}

// Checked in order: NULL, integer, bytes, real, and anything else as text.
QJsonValue valueOf(const sql::RowReader& row, int column) {
    if (row.isNull(column))
        return QJsonValue::Null;
    if (row.isInteger(column))
        return row.integer(column);
    if (row.isBytes(column))
        return QJsonObject{{"base64", QString::fromLatin1(row.bytes(column).toBase64())}};
    if (row.isReal(column))
        return row.number(column);
    return row.text(column);
}

} // namespace

Result<qint64> lastSeq(const QSqlDatabase& db) {
    QSqlQuery query(db);
    // coalesce turns the NULL that max gives on an empty journal into 0.
    if (Status status = sql::exec(query, QStringLiteral("SELECT coalesce(max(Seq), 0) FROM "
                                                        "Endringslogg"));
        !status)
        return status;
    if (!query.next())
        return Status::failure(QStringLiteral("The journal's last Seq cannot be read."));
    return query.value(0).toLongLong();
}

Result<std::optional<qint64>> firstMarkAfter(const QSqlDatabase& db, qint64 afterSeq) {
    QSqlQuery query(db);
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT min(Seq) FROM Endringslogg"
                                                 " WHERE Seq > ? AND Op = 'mark'"),
                                  {afterSeq});
        !status)
        return status;
    if (!query.next())
        return Status::failure(QStringLiteral("The journal's marks cannot be read."));
    // min over no matching row is NULL, which becomes an empty optional instead of a Seq.
    if (query.isNull(0))
        return std::optional<qint64>();
    return std::optional<qint64>(query.value(0).toLongLong());
}

Result<QString> chainHashAt(const QSqlDatabase& db, qint64 seq) {
    // Seq 0 answers with a null string without querying, as there is no row to hash.
    if (seq == 0)
        return QString();
    QSqlQuery query(db);
    if (Status status =
            sql::exec(query, QStringLiteral("SELECT Hash FROM Endringslogg WHERE Seq = ?"), {seq});
        !status)
        return status;
    // A missing row or a NULL Hash fails, so no package goes out with an empty head for a real
    // Seq.
    if (!query.next() || query.isNull(0))
        return Status::failure(
            QStringLiteral("The journal row Seq %1 has no chain hash to send.").arg(seq));
    return query.value(0).toString();
}

Result<std::vector<ChangeRow>> journalRows(const QSqlDatabase& db, qint64 afterSeq,
                                           qint64 lastSeq) {
    std::vector<ChangeRow> rows;
    const Status status = sql::forEachRow(
        db,
        QStringLiteral("SELECT Seq, At, UserName, TxId, TableName, RowKey, Op, Before, After"
                       " FROM Endringslogg WHERE Seq > ? AND Seq <= ? ORDER BY Seq"),
        {afterSeq, lastSeq}, [&](const sql::RowReader& row) {
            ChangeRow change;
            change.seq = row.integer(0);
            change.at = row.text(1);
            change.user = row.text(2);
            change.txId = row.integer(3);
            change.table = row.text(4);
            change.rowKey = textOrNull(row, 5);
            change.op = row.text(6);
            // The raw JSON text is kept only when the column is not NULL, so beforeText and
            // afterText are set exactly when before and after are.
            change.before = objectOf(row.utf8(7));
            change.after = objectOf(row.utf8(8));
            if (change.before)
                change.beforeText = row.utf8(7).toByteArray();
            if (change.after)
                change.afterText = row.utf8(8).toByteArray();
            rows.push_back(std::move(change));
        });
    if (!status)
        return status;
    return rows;
}

Status forEachTableRow(const QSqlDatabase& db, const std::function<void(const TableRows&)>& table,
                       const std::function<void(const QJsonArray&)>& row) {
    for (const QString& name : journal::journaledTables()) {
        TableRows header{name, {}, {}};
        if (Status status = sql::forEachRow(
                db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {name},
                [&](const sql::RowReader& column) { header.columns << column.text(0); });
            !status)
            return status;
        if (header.columns.isEmpty())
            continue; // a register of an older layout may lack the table
        // The header is passed before any row, so the caller always has the table in hand when its
        // rows come.
        table(header);
        QStringList quoted;
        for (const QString& column : header.columns)
            quoted << sql::quotedName(column);
        const int columns = int(header.columns.size());
        if (Status status =
                sql::forEachRow(db,
                                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                    .arg(quoted.join(QStringLiteral(", ")), sql::quotedName(name)),
                                {},
                                [&](const sql::RowReader& reader) {
                                    QJsonArray values;
                                    // Values come in cid order, the same order as header.columns.
                                    for (int column = 0; column < columns; ++column)
                                        values.append(valueOf(reader, column));
                                    row(values);
                                });
            !status)
            return status;
    }
    return Status::success();
}

} // namespace quorvel::sync::registerreads
