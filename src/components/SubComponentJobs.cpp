#include "components/SubComponentJobs.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace component {

// Builds the job grid of one sub component: six texts per job, in ID order, read forward only.
Result<QList<QStringList>> subComponentJobRows(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT JobbType, Jobbordre, GangTForfall, IntrvGangTimer,"
                                     " ForfDato, IntrvDato, AarMnd FROM Jobber"
                                     " WHERE UNDERCOMPN = ? ORDER BY ID"),
                      {number});
        !status)
        return status;
    const QString none = QStringLiteral("-");
    QList<QStringList> rows;
    while (query.next()) {
        const int dueHours = query.value(2).toInt();
        QStringList row{query.value(0).toString(), query.value(1).toString()};
        // A due-hours value that is null or not a number reads as 0, so that job is shown as a
        // date job. With 500 hours the row is type, name, "-", "500", the trimmed hour interval
        // and "-". With 0 it is type, name, the ForfDato date, "-", "-", and IntrvDato and AarMnd
        // joined by one blank.
        if (dueHours != 0)
            row << none << QString::number(dueHours) << query.value(3).toString().trimmed() << none;
        else
            row << dates::isoToText(query.value(4)) << none << none
                << query.value(5).toString() + QLatin1Char(' ') + query.value(6).toString();
        rows << row;
    }
    return rows;
}

} // namespace component
