#include "search/ComponentHistory.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace history {

Result<QList<ComponentEntry>> ofComponent(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT h.ID, h.InfoHBleG, h.HvemGJ, h.DatoUFRT, h.GTUtfoert,"
                                     " j.Jobbordre, j.JobbType FROM Historikk h"
                                     " LEFT JOIN Jobber j ON j.ID = h.JobbID"
                                     " WHERE h.UNDERCOMPN = ? ORDER BY h.DatoUFRT, h.ID"),
                      {number});
        !status)
        return status;
    QList<ComponentEntry> entries;
    while (query.next())
        entries.append({query.value(0).toLongLong(), query.value(1).toString(),
                        query.value(2).toString(), query.value(3), query.value(4).toString(),
                        query.value(5).toString(), query.value(6).toString()});
    return entries;
}

} // namespace history
