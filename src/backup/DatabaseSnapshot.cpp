#include "backup/DatabaseSnapshot.h"

#include "data/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

Status copyFailed(const QString& target, const char* reason) {
    return Status::failure(QStringLiteral("The database cannot be copied to \"%1\": %2")
                               .arg(target, QString::fromUtf8(reason)));
}

} // namespace

Status snapshotDatabase(const QSqlDatabase& db, const QString& target) {
    if (QFileInfo::exists(target))
        return Status::failure(QStringLiteral("The file \"%1\" already exists.").arg(target));
    sqlite3* source = sql::connectionOf(db);
    if (!source || !db.isOpen())
        return Status::failure(QStringLiteral("The database is not open."));
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &copy,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const Status failure = copyFailed(target, copy ? sqlite3_errmsg(copy) : "out of memory");
        sqlite3_close(copy);
        return failure;
    }
    // The pages as they are, in one step: one read transaction sees every table as of one
    // moment, and no index is rebuilt (which would compare every key once more).
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    int result = SQLITE_ERROR;
    if (backup) {
        result = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    Status status = Status::success();
    if (result != SQLITE_DONE) // the copy's connection holds the reason
        status = copyFailed(target, sqlite3_errmsg(copy));
    if (sqlite3_close(copy) != SQLITE_OK && status)
        status = copyFailed(target, "the copy cannot be closed");
    if (!status)
        QFile::remove(target);
    return status;
}
