/*
 * Reads, adds and deletes the LagerPlasser rows that hold a spare part's storage places, using
 * bound parameters for every value.
 */
#include "spares/StoragePlaceStore.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace storageplaces {

Result<QList<StoragePlace>> of(const QSqlDatabase& db, qint64 partId) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The part ID is bound as text made by QString::number, the same form add writes, so the
    // lookup matches the stored rows.
    if (Status status = sql::exec(
            query,
            QStringLiteral("SELECT ID, LagerHvor FROM LagerPlasser WHERE NAVN = ? ORDER BY ID"),
            {QString::number(partId)});
        !status)
        return status;
    QList<StoragePlace> places;
    while (query.next())
        places << StoragePlace{query.value(0).toLongLong(), query.value(1).toString()};
    return places;
}

Result<qint64> add(const QSqlDatabase& db, qint64 partId, const QString& place) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query, QStringLiteral("INSERT INTO LagerPlasser (NAVN, LagerHvor) VALUES (?, ?)"),
            {QString::number(partId), place});
        !status)
        return status;
    // The ID the database gave the new row; remove takes this ID later.
    return query.lastInsertId().toLongLong();
}

Status remove(const QSqlDatabase& db, qint64 placeId) {
    return sql::run(db, QStringLiteral("DELETE FROM LagerPlasser WHERE ID = ?"), {placeId});
}

} // namespace storageplaces
