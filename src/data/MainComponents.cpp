/*
 * Reads every HovedComp row as two texts, number and name, into a list in number order, with rowid
 * keeping the stored order among rows of one number.
 */
#include "data/MainComponents.h"

#include "data/Sql.h"

namespace component {

Result<QList<MainComponent>> mainComponents(const QSqlDatabase& db) {
    QList<MainComponent> mains;
    if (Status status = sql::forEachTextRow(
            db, QStringLiteral("SELECT CompNr, Navnet FROM HovedComp ORDER BY CompNr, rowid"), 2,
            [&mains](const QString* values) {
                mains.append({values[0], values[1]});
            });
        !status)
        return status;
    return mains;
}

} // namespace component
