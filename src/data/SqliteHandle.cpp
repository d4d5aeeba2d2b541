/*
 * Gets SQLite's native handle from a Qt connection, casting only when the driver's handle has the
 * sqlite3* type.
 */
#include "data/SqliteHandle.h"

#include <QSqlDriver>
#include <QVariant>

namespace sql {

sqlite3* connectionOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

} // namespace sql
