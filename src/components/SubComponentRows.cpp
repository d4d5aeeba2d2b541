#include "components/SubComponentRows.h"

#include "components/ComponentStore.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace component {

// Finds the main number of a sub number and adds sub components for the sub-component editor. Each
// call checks its input first and passes the database status back unchanged.
Result<std::optional<QString>> mainOfSubComponent(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    // Rows written by older versions may carry blanks around the number.
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT CompNr FROM UnderComp"
                                                 " WHERE trim(UnderKompNr) = ? COLLATE FOLDCASE"
                                                 " ORDER BY rowid LIMIT 1"),
                                  {number.trimmed()});
        !status)
        return status;
    if (!query.next())
        return std::optional<QString>();
    // Of duplicate numbers, the row with the lowest rowid decides.
    return std::optional<QString>(query.value(0).toString());
}

Status addSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                       const QString& name, const QString& parent) {
    // Each check trims first, so blank-only input is refused like empty input. The name may be
    // empty.
    if (mainNr.trimmed().isEmpty())
        return Status::failure(QStringLiteral("No main component is chosen."));
    if (number.trimmed().isEmpty() || parent.trimmed().isEmpty())
        return Status::failure(QStringLiteral("The sub component has no number."));
    // Only the number is trimmed here; mainNr and parent are stored as given.
    return InsertSubComponent(db, mainNr, number.trimmed(), name, parent);
}

} // namespace component
