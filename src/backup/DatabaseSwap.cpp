#include "backup/DatabaseSwap.h"

#include "data/Sql.h"
#include "data/TDataForm.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const QString& file) {
    return fs::path(QFile::encodeName(file).toStdString());
}

Status renameOver(const QString& from, const QString& to) {
    std::error_code code;
    fs::rename(pathOf(from), pathOf(to), code);
    if (code)
        return Status::failure(QStringLiteral("\"%1\" cannot be renamed to \"%2\": %3")
                                   .arg(from, to, QString::fromStdString(code.message())));
    return Status::success();
}

// The old database reopened after a failed step; the step's reason is what the caller hears.
Status reopenAfter(TDataForm& data, const Status& failure) {
    if (Status reopened = data.AapneDB(); !reopened)
        return Status::failure(QStringLiteral("%1 The previous database could not be reopened: %2")
                                   .arg(failure.message(), reopened.message()));
    return failure;
}

Status keepCopy(const QString& database, const QString& keptCopy) {
    const QString partial = keptCopy + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(database, partial))
        return Status::failure(
            QStringLiteral("The previous database cannot be copied to \"%1\".").arg(keptCopy));
    return renameOver(partial, keptCopy);
}

} // namespace

Status closeDatabaseWhole(TDataForm& data) {
    const QString database = data.path();
    // Moves the write-ahead log into the file, so that the file alone is the database.
    sql::run(data.db(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))
        .swallow(); // a checkpoint that cannot finish leaves the -wal, which is refused below
    data.LukkDatabaser();
    for (const char* side : {"-wal", "-shm"}) {
        if (QFileInfo::exists(database + QLatin1String(side)))
            return Status::failure(QStringLiteral("The database is still in use (%1 is there).")
                                       .arg(database + QLatin1String(side)));
    }
    return Status::success();
}

Status swapDatabase(TDataForm& data, const QString& replacement, const QString& keptCopy) {
    const QString database = data.path();
    if (Status status = closeDatabaseWhole(data); !status)
        return reopenAfter(data, status);
    if (Status status = keepCopy(database, keptCopy); !status)
        return reopenAfter(data, status);
    if (Status status = renameOver(replacement, database); !status)
        return reopenAfter(data, status);
    if (Status opened = data.AapneDB(); !opened) {
        const Status failure = Status::failure(
            QStringLiteral("The restored database cannot be opened: %1").arg(opened.message()));
        if (Status back = renameOver(keptCopy, database); !back)
            return Status::failure(failure.message() + u' ' + back.message());
        return reopenAfter(data, failure);
    }
    return Status::success();
}
