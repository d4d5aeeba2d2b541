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

fs::path localPath(const QString& file) {
    return fs::path(QFile::encodeName(file).toStdString());
}

Status renameOver(const QString& from, const QString& to) {
    std::error_code code;
    fs::rename(localPath(from), localPath(to), code);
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
    if (!QFile::copy(database, partial) || !quorvel::backup::syncFile(localPath(partial))) {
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
    if (::stat(localPath(database).c_str(), &old) == 0)
        (void)::chown(localPath(replacement).c_str(), old.st_uid, old.st_gid);
}

// The journal of a register that could not be opened goes with its kept copy, so that it
// is never applied to the file that takes the register's place.
Status keepJournalAside(const QString& database, const QString& keptCopy) {
    const QString wal = database + QStringLiteral("-wal");
    if (QFileInfo::exists(wal))
        if (Status status = renameOver(wal, keptCopy + QStringLiteral("-wal")); !status)
            return status;
    QFile::remove(database + QStringLiteral("-shm")); // an index of the -wal, rebuilt from it
    return Status::success();
}

// The register at `database` was not open: a file there is kept, then the replacement
// takes its place and is opened.
Status swapUnopened(TDataForm& data, const QString& database, const QString& replacement,
                    const QString& keptCopy) {
    if (QFileInfo::exists(database)) {
        if (Status status = keepCopy(database, keptCopy); !status)
            return status;
        if (Status status = keepJournalAside(database, keptCopy); !status)
            return status;
        takeAccessOf(keptCopy, replacement);
    }
    if (Status status = renameOver(replacement, database); !status)
        return status;
    quorvel::backup::syncFolder(localPath(QFileInfo(database).absolutePath()));
    if (Status opened = data.open(database); !opened)
        return Status::failure(
            QStringLiteral("The restored database cannot be opened: %1").arg(opened.message()));
    return Status::success();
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

QString keptRegisterFile(const QString& databasePath, const QString& what, const QDateTime& when) {
    const QString dated =
        QStringLiteral("%1.%2-%3").arg(databasePath, what, when.toString("yyyy-MM-dd-HHmmss"));
    QString name = dated;
    for (int copy = 2; QFileInfo::exists(name) || QFileInfo::exists(name + "-wal"); ++copy)
        name = QStringLiteral("%1-%2").arg(dated).arg(copy);
    return name;
}

Status swapDatabase(TDataForm& data, const QString& database, const QString& replacement,
                    const QString& keptCopy, SwapFailure* failure) {
    *failure = SwapFailure::Failed;
    if (!data.isOpen()) {
        Status status = swapUnopened(data, database, replacement, keptCopy);
        if (status)
            *failure = SwapFailure::None;
        return status;
    }
    if (Status status = closeDatabaseWhole(data); !status) {
        *failure = SwapFailure::InUse;
        return reopenAfter(data, status);
    }
    if (Status status = keepCopy(database, keptCopy); !status)
        return reopenAfter(data, status);
    takeAccessOf(database, replacement);
    if (Status status = renameOver(replacement, database); !status)
        return reopenAfter(data, status);
    // The new name on the disk; a folder that cannot be synced still holds it.
    quorvel::backup::syncFolder(localPath(QFileInfo(database).absolutePath()));
    if (Status opened = data.AapneDB(); !opened) {
        const Status failed = Status::failure(
            QStringLiteral("The restored database cannot be opened: %1").arg(opened.message()));
        if (Status back = renameOver(keptCopy, database); !back)
            return Status::failure(failed.message() + u' ' + back.message());
        return reopenAfter(data, failed);
    }
    *failure = SwapFailure::None;
    return Status::success();
}

Status setRegisterAside(const QString& database, const QString& keptAs) {
    if (!QFileInfo::exists(database))
        return Status::success();
    if (Status status = keepJournalAside(database, keptAs); !status)
        return status;
    return renameOver(database, keptAs);
}
