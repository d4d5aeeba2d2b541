#include "backup/DatabaseSwap.h"

#include "backup/ArchiveFiles.h"
#include "data/Sql.h"
#include "data/TDataForm.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// On the disk before the database is replaced: a power cut must not leave a short copy.
Status keepCopy(const QString& database, const QString& keptCopy) {
    const QString partial = keptCopy + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(database, partial) || !quorvel::backup::syncFile(pathOf(partial))) {
        QFile::remove(partial);
        return Status::failure(
            QStringLiteral("The previous database cannot be copied to \"%1\".").arg(keptCopy));
    }
    return renameOver(partial, keptCopy);
}

// The replacement takes the old file's permissions and, where this process may give it,
// its owner: a restore run by another user must not lock the crew out of its register.
void takeAccessOf(const QString& database, const QString& replacement) {
    QFile::setPermissions(replacement, QFile::permissions(database));
    struct stat old {};
    if (::stat(pathOf(database).c_str(), &old) == 0)
        (void)::chown(pathOf(replacement).c_str(), old.st_uid, old.st_gid);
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
    takeAccessOf(database, replacement);
    if (Status status = renameOver(replacement, database); !status)
        return reopenAfter(data, status);
    // The new name on the disk; a folder that cannot be synced still holds it.
    quorvel::backup::syncFolder(pathOf(QFileInfo(database).absolutePath()));
    if (Status opened = data.AapneDB(); !opened) {
        const Status failure = Status::failure(
            QStringLiteral("The restored database cannot be opened: %1").arg(opened.message()));
        if (Status back = renameOver(keptCopy, database); !back)
            return Status::failure(failure.message() + u' ' + back.message());
        return reopenAfter(data, failure);
    }
    return Status::success();
}
