#include "backup/CreateBackup.h"

#include "backup/ArchiveVolumes.h"
#include "backup/BackupArchiveName.h"
#include "backup/DatabaseSnapshot.h"
#include "backup/SnapshotScratch.h"
#include "backup/TBackupFile.h"
#include "data/TDataForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The snapshot is at most the database with its write-ahead log.
qint64 snapshotSize(const QFileInfo& database) {
    return database.size() + QFileInfo(database.filePath() + QStringLiteral("-wal")).size();
}

// Writes the snapshot, stored under the database's own name, into an archive of this run's
// own name (`written`) beside `archive`.
Status writeArchive(const QString& snapshot, const QFileInfo& database, const QString& archive,
                    const ArchiveHooks& hooks, ArchiveReservation* written,
                    BackupOutcome* outcome) {
    QString error;
    *written = reserveArchiveName(archive, &error);
    if (written->name.isEmpty())
        return Status::failure(
            QStringLiteral("The archive \"%1\" cannot be written: %2").arg(archive, error));
    quorvel::backup::TBackupFile component;
    component.MaxSize = kBackupMaxSize;
    connectArchiveHooks(component, hooks);
    component.OnStoreFile = [&database](const std::string&, std::string& storedPath) {
        storedPath = QFile::encodeName(database.absoluteFilePath()).toStdString();
    };
    if (component.Backup({QFile::encodeName(snapshot).toStdString()},
                         QFile::encodeName(written->name).toStdString()))
        return Status::success();
    if (component.ErrorCode() == 0) {
        outcome->cancelled = true;
        return Status::failure(QStringLiteral("The backup was cancelled."));
    }
    return Status::failure(archiveErrorText(component));
}

} // namespace

Status createBackup(const TDataForm& data, const QString& destinationFolder,
                    const QString& vesselName, const QDate& date, const ArchiveHooks& hooks,
                    BackupOutcome* outcome) {
    *outcome = {};
    const QFileInfo database(data.path());
    if (!QFileInfo(destinationFolder).isDir())
        return Status::failure(
            QStringLiteral("The folder \"%1\" does not exist.").arg(destinationFolder));
    // Beside the database when its folder takes it (a large register, a small temporary
    // folder); else, as for a data folder that is full or read-only, the temporary folder.
    QString error;
    const auto scratch = makeSnapshotScratch({database.absolutePath(), QDir::tempPath()},
                                             snapshotSize(database), freeBytesOf, &error);
    if (!scratch)
        return Status::failure(error);
    const QString snapshot = scratch->filePath(database.fileName());
    if (Status status = snapshotDatabase(data.db(), snapshot); !status)
        return status;

    const QString archive = QDir(destinationFolder).filePath(backupArchiveName(vesselName, date));
    ArchiveReservation written;
    Status status = writeArchive(snapshot, database, archive, hooks, &written, outcome);
    if (status && !commitArchive(written.name, archive, &error))
        status = Status::failure(error);
    if (!status) {
        if (!written.name.isEmpty() && !removeArchiveFiles(written.name, &error))
            return Status::failure(status.message() + u' ' + error);
        return status;
    }
    outcome->archivePath = archive;
    return Status::success();
}
