/*
 * Reads and writes rows of the ResDeler table through bound parameters, each call returning a
 * Status or Result. Both reads select the same column list, so readPart can take values by
 * position. Adding a part also writes its storage places through storageplaces::add inside one
 * transaction, linking each place to the ID the insert just produced.
 */
#include "spares/SparePartStore.h"

#include "data/Sql.h"
#include "spares/StoragePlaceStore.h"

#include <QSqlQuery>
#include <QVariant>

namespace spareparts {

namespace {

// The order here fixes the positions readPart uses: 0 is ID, 1 to 7 are the entry's strings, and 8
// is the critical flag.
const QString kColumns = QStringLiteral(
    "ID, UnderCompN, Navn, SerieNr, Type, Fabrikat, Leverandoer, DivInfo, KFSikkerhet");

SparePart readPart(const QSqlQuery& row) {
    SparePart part;
    part.id = row.value(0).toLongLong();
    // Positions 1 to 7 go into the entry's strings in the order underCompN, navn, serieNr, type,
    // fabrikat, leverandoer, divInfo; any nonzero KFSikkerhet counts as critical.
    part.entry = {row.value(1).toString(), row.value(2).toString(),  row.value(3).toString(),
                  row.value(4).toString(), row.value(5).toString(),  row.value(6).toString(),
                  row.value(7).toString(), row.value(8).toInt() != 0};
    return part;
}

} // namespace

Result<std::optional<SparePart>> load(const QSqlDatabase& db, qint64 id) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query, QStringLiteral("SELECT %1 FROM ResDeler WHERE ID = ?").arg(kColumns), {id});
        !status)
        return status;
    // No matching row is a success holding an empty optional, kept apart from a failed query.
    if (!query.next())
        return std::optional<SparePart>();
    return std::optional<SparePart>(readPart(query));
}

Result<QList<SparePart>> ofComponent(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT %1 FROM ResDeler WHERE UnderCompN = ? ORDER BY ID")
                          .arg(kColumns),
                      {number});
        !status)
        return status;
    QList<SparePart> parts;
    while (query.next())
        parts << readPart(query);
    return parts;
}

Result<qint64> addWithPlaces(const QSqlDatabase& db, const SparePartEntry& entry,
                             const QStringList& places) {
    // Set inside the transaction and returned only when the whole transaction succeeded.
    qint64 id = 0;
    const Status status = sql::inTransaction(db, [&]() -> Status {
        QSqlQuery query(db);
        // The component number is stored trimmed; the other fields go in as given.
        if (Status inserted = sql::exec(
                query,
                QStringLiteral(
                    "INSERT INTO ResDeler (UnderCompN, Fabrikat, Navn, Type, SerieNr,"
                    " DivInfo, KFSikkerhet, Leverandoer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {entry.underCompN.trimmed(), entry.fabrikat, entry.navn, entry.type, entry.serieNr,
                 entry.divInfo, entry.critical ? 1 : 0, entry.leverandoer});
            !inserted)
            return inserted;
        // The new row's ID is what each storage place row below is linked to.
        id = query.lastInsertId().toLongLong();
        // The first failing place ends the lambda with its status, which makes the whole
        // transaction fail, including the part's insert.
        for (const QString& place : places)
            if (const Result<qint64> added = storageplaces::add(db, id, place); !added.ok())
                return added.status();
        return Status::success();
    });
    if (!status)
        return status;
    return id;
}

Status update(const QSqlDatabase& db, qint64 id, const SparePartEntry& entry) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query,
            QStringLiteral("UPDATE ResDeler SET Navn = ?, SerieNr = ?, Type = ?, Fabrikat = ?,"
                           " Leverandoer = ?, DivInfo = ?, KFSikkerhet = ? WHERE ID = ?"),
            {entry.navn, entry.serieNr, entry.type, entry.fabrikat, entry.leverandoer,
             entry.divInfo, entry.critical ? 1 : 0, id});
        !status)
        return status;
    // Zero affected rows means no part has this ID, so it is reported as a failure rather than a
    // silent success.
    if (query.numRowsAffected() != 1)
        return Status::failure(QStringLiteral("The spare part no longer exists."));
    return Status::success();
}

Status remove(const QSqlDatabase& db, qint64 id) {
    return sql::run(db, QStringLiteral("DELETE FROM ResDeler WHERE ID = ?"), {id});
}

} // namespace spareparts
