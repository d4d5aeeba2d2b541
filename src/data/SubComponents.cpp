/*
 * Reads UnderComp rows into SubComponent values through the text reader, either all of them or
 * those filed under one main component, always in rowid order.
 */
#include "data/SubComponents.h"

#include "data/Sql.h"

namespace component {

namespace {

const QString kSelect = QStringLiteral("SELECT CompNr, UnderKompNr, Teksten, ParentNodeNr"
                                       " FROM UnderComp");

Result<QList<SubComponent>> read(const QSqlDatabase& db, const QString& filter,
                                 const QVariantList& params) {
    QList<SubComponent> subs;
    // The filter is placed between the select and ORDER BY, while its value is bound as a
    // parameter, so mainNr never becomes SQL text. A failed read returns its reason instead of a
    // partial list.
    if (Status status =
            sql::forEachTextRow(db, kSelect + filter + QStringLiteral(" ORDER BY rowid"), params, 4,
                                [&subs](const QString* values) {
                                    subs.append({values[0], values[1], values[2], values[3]});
                                });
        !status)
        return status;
    return subs;
}

} // namespace

Result<QList<SubComponent>> subComponents(const QSqlDatabase& db) {
    return read(db, QString(), {});
}

Result<QList<SubComponent>> subComponentsOf(const QSqlDatabase& db, const QString& mainNr) {
    return read(db, QStringLiteral(" WHERE CompNr = ?"), {mainNr});
}

} // namespace component
