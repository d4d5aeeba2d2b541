/*
 * Decides which options the component list offers for a sub component. For jobs, spare parts,
 * specification and history it reads only the first matching row and checks that the deciding
 * columns hold text. The four reads run in that order, and the first failure ends the call with
 * its status. The id of the earliest history row is returned alongside.
 */
#include "components/RelatedRows.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace component {

namespace {

// The first row `text` gives for `number`, or nothing; a failed read is a failure.
Result<std::optional<QSqlRecord>> firstRow(const QSqlDatabase& db, const QString& text,
                                           const QString& number) {
    QSqlQuery query(db);
    if (Status status = sql::exec(query, text, {number}); !status)
        return status;
    // No row is a success holding an empty optional, so "none found" stays apart from a failed
    // read.
    if (!query.next())
        return std::optional<QSqlRecord>();
    return std::optional<QSqlRecord>(query.record());
}

bool filled(const std::optional<QSqlRecord>& row, const char* column) {
    // A null value converts to an empty string. A missing row, a null column and empty text
    // therefore all count as not filled.
    return row && !row->value(QLatin1String(column)).toString().isEmpty();
}

} // namespace

Result<RelatedRows> relatedRows(const QSqlDatabase& db, const QString& number) {
    const auto job = firstRow(
        db, QStringLiteral("SELECT Jobbordre FROM Jobber WHERE UNDERCOMPN = ? ORDER BY ID LIMIT 1"),
        number);
    if (!job)
        return job.status();
    const auto part = firstRow(
        db, QStringLiteral("SELECT Navn FROM ResDeler WHERE UnderCompN = ? ORDER BY ID LIMIT 1"),
        number);
    if (!part)
        return part.status();
    const auto specification =
        firstRow(db,
                 QStringLiteral("SELECT Fabrikat, SerieNr FROM Spesifikasjoner"
                                " WHERE UnderKompNr = ? ORDER BY rowid LIMIT 1"),
                 number);
    if (!specification)
        return specification.status();
    // The earliest entry, as the History tab lists them first.
    const auto history = firstRow(db,
                                  QStringLiteral("SELECT ID, HvemGJ FROM Historikk"
                                                 " WHERE UNDERCOMPN = ? ORDER BY DatoUFRT, ID"
                                                 " LIMIT 1"),
                                  number);
    if (!history)
        return history.status();

    RelatedRows related;
    related.jobs = filled(*job, "Jobbordre");
    related.parts = filled(*part, "Navn");
    related.specification = filled(*specification, "Fabrikat") && filled(*specification, "SerieNr");
    related.history = filled(*history, "HvemGJ");
    // The id is taken whenever a history row exists, even if HvemGJ is empty and history stays
    // false.
    if (*history)
        related.firstHistoryId = (*history)->value(QStringLiteral("ID")).toLongLong();
    return related;
}

} // namespace component
