/*
 * Reads and writes single rows of main components (HovedComp) and sub components (UnderComp). Each
 * call runs one statement with bound parameters through the sql helpers and shows nothing. The
 * Result or Status goes back to the caller to report.
 */
#include "components/ComponentStore.h"

#include "data/Sql.h"

namespace component {

// The row count with this CompNr is turned into a yes or no by sql::exists.
Result<bool> MainComponentExists(const QSqlDatabase& db, int number) {
    return sql::exists(
        db, QStringLiteral("SELECT count(*) AS Antall FROM HovedComp WHERE CompNr = ?"), {number});
}

Result<bool> SubComponentExists(const QSqlDatabase& db, const QString& number) {
    return sql::exists(
        db, QStringLiteral("SELECT count(*) AS Antall FROM UnderComp WHERE UnderKompNr = ?"),
        {number});
}

Status InsertMainComponent(const QSqlDatabase& db, int number, const QString& name) {
    return sql::run(db, QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                    {number, name});
}

Status InsertSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                          const QString& name, const QString& parentKey) {
    // The values bind in column order: mainNr to CompNr, number to UnderKompNr, name to Teksten
    // and parentKey to ParentNodeNr.
    return sql::run(
        db,
        QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr)"
                       " VALUES (?, ?, ?, ?)"),
        {mainNr, number, name, parentKey});
}

// The number is bound as text here, while the insert and the existence check bind the main number
// as an int.
Status RenameMainComponent(const QSqlDatabase& db, const QString& number, const QString& name) {
    return sql::run(db, QStringLiteral("UPDATE HovedComp SET Navnet = ? WHERE CompNr = ?"),
                    {name, number});
}

Status RenameSubComponent(const QSqlDatabase& db, const QString& number, const QString& name) {
    return sql::run(db, QStringLiteral("UPDATE UnderComp SET Teksten = ? WHERE UnderKompNr = ?"),
                    {name, number});
}

} // namespace component
