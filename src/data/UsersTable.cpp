/*
 * Creates the Brukere table when it is absent; IF NOT EXISTS leaves an existing table and its rows
 * untouched, so repeated calls succeed.
 */
#include "data/UsersTable.h"

#include "data/Sql.h"

namespace schema {

Status createUsersTable(QSqlDatabase& db) {
    return sql::run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Brukere (ID INTEGER PRIMARY"
                                       " KEY AUTOINCREMENT, Navn TEXT NOT NULL COLLATE FOLDCASE"
                                       " UNIQUE, Rolle TEXT NOT NULL, PassordHash TEXT NOT NULL)"));
}

} // namespace schema
