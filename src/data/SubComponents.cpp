#include "data/SubComponents.h"

#include "data/Sql.h"

namespace component {

Result<QList<SubComponent>> subComponents(const QSqlDatabase& db) {
    QList<SubComponent> subs;
    if (Status status =
            sql::forEachTextRow(db, QStringLiteral("SELECT UnderKompNr, Teksten FROM UnderComp"), 2,
                                [&subs](const QString* values) {
                                    subs.append({values[0], values[1]});
                                });
        !status)
        return status;
    return subs;
}

} // namespace component
