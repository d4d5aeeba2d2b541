/*
 * Reads and writes rows of the Leverandoer table for the supplier windows. Every supplier read
 * except the name list goes through select, which builds one SELECT from kSelectColumns and a
 * WHERE clause, binds the parameters through sql::exec and turns the rows, ordered by ID, into
 * Supplier values with readAll. Each write runs one statement and passes a failing Status back to
 * the caller unchanged.
 */
#include "spares/SupplierStore.h"

#include "data/CaseFold.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace suppliers {

const QString kSelectColumns = QStringLiteral("ID, NAVN, ADRESSE, TELEFON, FAX, E_POST, OTHERINF");

// Relies on the query having selected kSelectColumns in that order: column 0 is the ID and columns
// 1 to 6 fill the entry fields in their declared order. A query with no rows gives an empty list.
QList<Supplier> readAll(QSqlQuery& query) {
    QList<Supplier> rows;
    while (query.next())
        rows << Supplier{query.value(0).toLongLong(),
                         {query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), query.value(4).toString(),
                          query.value(5).toString(), query.value(6).toString()}};
    return rows;
}

namespace {

// `where` goes into the statement text as written, between the table name and ORDER BY; only
// `params` are bound. An empty `where` selects every row.
Result<QList<Supplier>> select(const QSqlDatabase& db, const QString& where,
                               const QVariantList& params) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(
            query,
            QStringLiteral("SELECT %1 FROM Leverandoer %2 ORDER BY ID").arg(kSelectColumns, where),
            params);
        !status)
        return status;
    return readAll(query);
}

} // namespace

Result<QList<Supplier>> all(const QSqlDatabase& db) {
    return select(db, QString(), {});
}

Result<std::optional<Supplier>> load(const QSqlDatabase& db, qint64 id) {
    const Result<QList<Supplier>> rows = select(db, QStringLiteral("WHERE ID = ?"), {id});
    if (!rows)
        return rows.status();
    // A missing ID gives an empty optional, not a failure; a failure is only a failed query.
    return rows->isEmpty() ? std::optional<Supplier>() : std::optional<Supplier>(rows->first());
}

Result<QStringList> names(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status =
            sql::exec(query, QStringLiteral("SELECT NAVN FROM Leverandoer ORDER BY ID"));
        !status)
        return status;
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

Result<std::optional<Supplier>> firstNamed(const QSqlDatabase& db, const QString& name) {
    const Result<QList<Supplier>> rows =
        select(db, QStringLiteral("WHERE foldcase(NAVN) = ?"), {foldCase(name)});
    if (!rows)
        return rows.status();
    return rows->isEmpty() ? std::optional<Supplier>() : std::optional<Supplier>(rows->first());
}

Result<qint64> add(const QSqlDatabase& db, const SupplierEntry& entry) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query,
            QStringLiteral("INSERT INTO Leverandoer (NAVN, ADRESSE, TELEFON,"
                           " FAX, E_POST, OTHERINF) VALUES (?, ?, ?, ?, ?, ?)"),
            {entry.navn, entry.adresse, entry.telefon, entry.fax, entry.ePost, entry.otherInf});
        !status)
        return status;
    // The new row's ID comes from the driver's lastInsertId.
    return query.lastInsertId().toLongLong();
}

Status update(const QSqlDatabase& db, qint64 id, const SupplierEntry& entry) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query,
            QStringLiteral("UPDATE Leverandoer SET NAVN = ?, ADRESSE = ?,"
                           " TELEFON = ?, FAX = ?, E_POST = ?, OTHERINF = ?"
                           " WHERE ID = ?"),
            {entry.navn, entry.adresse, entry.telefon, entry.fax, entry.ePost, entry.otherInf, id});
        !status)
        return status;
    // An UPDATE whose WHERE matches no row still runs without error, so the affected-row count is
    // what turns a supplier deleted meanwhile into a failure.
    if (query.numRowsAffected() != 1)
        return Status::failure(QStringLiteral("The supplier no longer exists."));
    return Status::success();
}

Status remove(const QSqlDatabase& db, qint64 id) {
    return sql::run(db, QStringLiteral("DELETE FROM Leverandoer WHERE ID = ?"), {id});
}

} // namespace suppliers
