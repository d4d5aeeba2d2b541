/*
 * Opens a restored file on a connection of its own and checks it. SQLite's quick_check must answer
 * the single row "ok", and schema::missingTables must find nothing missing. The FOLDCASE collation
 * is registered before any query, since the schema uses it.
 */
#include "backup/RestoredDatabaseCheck.h"

#include "data/CaseFold.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

Status check(const QSqlDatabase& db) {
    if (Status status = registerFoldCase(db); !status)
        return status;
    QSqlQuery query(db);
    if (Status status = sql::exec(query, QStringLiteral("PRAGMA quick_check")); !status)
        return status;
    QStringList problems;
    while (query.next())
        problems << query.value(0).toString();
    // quick_check answers one "ok" row for a sound file, otherwise one row per problem; at most
    // the first three go into the message.
    if (problems != QStringList{QStringLiteral("ok")})
        return Status::failure(QStringLiteral("the database is damaged: %1")
                                   .arg(problems.mid(0, 3).join(QStringLiteral("; "))));
    const Result<QStringList> missing = schema::missingTables(db);
    if (!missing)
        return missing.status();
    if (!missing->isEmpty())
        return Status::failure(
            QStringLiteral("the table(s) %1 are missing").arg(missing->join(QStringLiteral(", "))));
    return Status::success();
}

} // namespace

Status checkRestoredDatabase(const QString& path) {
    // A process-wide atomic counter gives every call a connection name of its own, so concurrent
    // calls never share a connection.
    static QAtomicInt counter;
    const QString name =
        QStringLiteral("quorvel-restore-check-%1").arg(counter.fetchAndAddRelaxed(1));
    Status status = Status::success();
    {
        // The QSqlDatabase handle lives only in this block, so no copy of it is left when
        // removeDatabase drops the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        status = db.open() ? check(db) : Status::failure(db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!status)
        return Status::failure(QStringLiteral("The restored file is not a Quorvel database: %1")
                                   .arg(status.message()));
    return status;
}
