#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVariantList>

namespace sql {

// What a write did.
struct Written {
    int rowsAffected = 0;
    QVariant lastInsertId;
};

// Runs a write that the program makes often (a sign-out, a reading) with a statement kept
// prepared on the connection, keyed by `text`, `params` bound in order: preparing a
// statement on a journaled table compiles every trigger of that table, which costs more
// than the write itself. `text` must be fixed SQL, every value a bound parameter.
Result<Written> runKept(const QSqlDatabase& db, const QString& text,
                        const QVariantList& params = {});

// Drops the statements kept on `db`'s connection. Runs before the connection closes, so
// that none outlives the file it was prepared on.
void dropKept(const QSqlDatabase& db);

} // namespace sql
