#include "search/ComponentHistory.h"

#include "data/Sql.h"

namespace history {

Result<QList<ComponentEntry>> ofComponent(const QSqlDatabase& db, const QString& number) {
    QList<ComponentEntry> entries;
    // Straight from SQLite: the tab is read on every click in the tree, and the generic
    // query's per-value variants cost more than the rows themselves.
    if (Status status = sql::forEachRow(
            db,
            QStringLiteral("SELECT h.ID, h.InfoHBleG, h.HvemGJ, h.DatoUFRT, h.GTUtfoert,"
                           " j.Jobbordre, j.JobbType FROM Historikk h"
                           " LEFT JOIN Jobber j ON j.ID = h.JobbID"
                           " WHERE h.UNDERCOMPN = ? ORDER BY h.DatoUFRT, h.ID"),
            {number},
            [&entries](const sql::RowReader& row) {
                entries.append({row.integer(0), row.text(1), row.text(2),
                                row.isNull(3) ? QVariant() : QVariant(row.text(3)), row.text(4),
                                row.text(5), row.text(6)});
            });
        !status)
        return status;
    return entries;
}

} // namespace history
