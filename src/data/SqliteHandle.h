#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace sql {

// SQLite's own handle of an open connection, for what Qt's driver does not offer
// (collations, functions, the backup interface, fast reads); null when not open.
sqlite3* connectionOf(const QSqlDatabase& db);

} // namespace sql
