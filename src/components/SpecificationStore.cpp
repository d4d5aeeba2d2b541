/*
 * Reads and writes a component's row in Spesifikasjoner, addressing rows by SQLite rowid because
 * the table has no key of its own. first picks the lowest rowid for the number. save inserts when
 * it gets no rowid and otherwise updates exactly that row. An edit therefore passes back the rowid
 * that first returned.
 */
#include "components/SpecificationStore.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace specifications {

Result<std::optional<StoredSpecification>> first(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT rowid, SerieNr, Fabrikat, DivInfo,"
                                                 " KriftiskFSikkerhet FROM Spesifikasjoner"
                                                 " WHERE UnderKompNr = ? ORDER BY rowid LIMIT 1"),
                                  {number});
        !status)
        return status;
    if (!query.next())
        return std::optional<StoredSpecification>();
    StoredSpecification stored;
    // Columns are read by position, in the order of the SELECT list.
    stored.rowid = query.value(0).toLongLong();
    stored.entry.serieNr = query.value(1).toString();
    stored.entry.fabrikat = query.value(2).toString();
    stored.entry.divInfo = query.value(3).toString();
    // Any nonzero stored value counts as critical; save writes back only 1 or 0.
    stored.entry.critical = query.value(4).toInt() != 0;
    return std::optional<StoredSpecification>(stored);
}

Status save(const QSqlDatabase& db, const QString& number, const SpecificationEntry& entry,
            std::optional<qint64> rowid) {
    // The values follow the column order shared by both statements, so the update only appends the
    // rowid for its WHERE.
    const QVariantList values = {entry.serieNr, entry.fabrikat, entry.divInfo,
                                 entry.critical ? 1 : 0, number.trimmed()};
    QSqlQuery query(db);
    if (!rowid)
        return sql::exec(query,
                         QStringLiteral("INSERT INTO Spesifikasjoner (SerieNr, Fabrikat, DivInfo,"
                                        " KriftiskFSikkerhet, UnderKompNr) VALUES (?, ?, ?, ?, ?)"),
                         values);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("UPDATE Spesifikasjoner SET SerieNr = ?,"
                                     " Fabrikat = ?, DivInfo = ?, KriftiskFSikkerhet = ?,"
                                     " UnderKompNr = ? WHERE rowid = ?"),
                      QVariantList(values) << *rowid);
        !status)
        return status;
    // A rowid names at most one row. Any other count means the row read earlier is gone, and this
    // is reported as a failure instead of passing silently.
    if (query.numRowsAffected() != 1)
        return Status::failure(QStringLiteral("The specification no longer exists."));
    return Status::success();
}

} // namespace specifications
