/*
 * Looks up a component's name by its number, sub components before main components.
 */
#include "data/ComponentName.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace component {

Result<QString> componentName(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT Teksten FROM UnderComp WHERE UnderKompNr = ?"
                                     " UNION ALL SELECT Navnet FROM HovedComp"
                                     " WHERE CAST(CompNr AS TEXT) = ? LIMIT 1"),
                      {number, number});
        !status)
        return status;
    // Only the first row is read; a number matching no row gives an empty name, not an error.
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace component
