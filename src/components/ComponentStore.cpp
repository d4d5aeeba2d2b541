#include "components/ComponentStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace components {

bool MainComponentExists(const QSqlDatabase& db, int number) {
    return sql::count(db,
                      QStringLiteral("SELECT count(*) AS Antall FROM HovedComp WHERE CompNr = ?"),
                      {number}) > 0;
}

bool SubComponentExists(const QSqlDatabase& db, const QString& number) {
    return sql::count(
               db, QStringLiteral("SELECT count(*) AS Antall FROM UnderComp WHERE UnderKompNr = ?"),
               {number}) > 0;
}

Status InsertMainComponent(const QSqlDatabase& db, int number, const QString& name) {
    return sql::run(db, QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                    {number, name});
}

Status InsertSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                          const QString& name, const QString& parentKey) {
    return sql::run(
        db,
        QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr)"
                       " VALUES (?, ?, ?, ?)"),
        {mainNr, number, name, parentKey});
}

Status RenameMainComponent(const QSqlDatabase& db, const QString& number, const QString& name) {
    return sql::run(db, QStringLiteral("UPDATE HovedComp SET Navnet = ? WHERE CompNr = ?"),
                    {name, number});
}

Status RenameSubComponent(const QSqlDatabase& db, const QString& number, const QString& name) {
    return sql::run(db, QStringLiteral("UPDATE UnderComp SET Teksten = ? WHERE UnderKompNr = ?"),
                    {name, number});
}

QList<MainComponent> mainComponents(const QSqlDatabase& db) {
    QList<MainComponent> result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!sql::exec(query, QStringLiteral("SELECT CompNr, Navnet FROM HovedComp ORDER BY CompNr")))
        return result;
    while (query.next())
        result.append({query.value(0).toString(), query.value(1).toString()});
    return result;
}

} // namespace components
