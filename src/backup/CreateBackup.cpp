#include "backup/CreateBackup.h"

#include "backup/ArchiveVolumes.h"
#include "backup/BackupArchiveName.h"
#include "backup/DatabaseSnapshot.h"
#include "backup/TBackupFile.h"
#include "data/RunScratch.h"
#include "data/TDataForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

Status createBackup(const TDataForm& data, const QString& destinationFolder,
                    const QString& vesselName, const QDate& date, const ArchiveHooks& hooks,
                    BackupOutcome* outcome) {
    *outcome = {};
    const QFileInfo database(data.path());
    if (!QFileInfo(destinationFolder).isDir())
        return Status::failure(
            QStringLiteral("The folder \"%1\" does not exist.").arg(destinationFolder));
    // The snapshot sits beside the database, where there is room for a copy of it, under
    // the database's own name: the archive stores it under that name.
    QTemporaryDir scratch(
        database.absoluteDir().filePath(runscratch::pattern(QStringLiteral(".quorvel-backup-"))));
    if (!scratch.isValid())
        return Status::failure(QStringLiteral("No temporary folder can be made in \"%1\": %2")
                                   .arg(database.absolutePath(), scratch.errorString()));
    const QString snapshot = scratch.filePath(database.fileName());
    if (Status status = snapshotDatabase(data.db(), snapshot); !status)
        return status;

    const QDir destination(destinationFolder);
    const QString name = backupArchiveName(vesselName, date);
    const QString archive = destination.filePath(name);
    const QString partial = destination.filePath(QStringLiteral(".~") + name);
    removeArchiveFiles(partial);

    quorvel::backup::TBackupFile component;
    component.MaxSize = kBackupMaxSize;
    connectArchiveHooks(component, hooks);
    const bool written = component.Backup({QFile::encodeName(snapshot).toStdString()},
                                          QFile::encodeName(partial).toStdString());
    if (!written) {
        removeArchiveFiles(partial);
        if (component.ErrorCode() == 0) {
            outcome->cancelled = true;
            return Status::failure(QStringLiteral("The backup was cancelled."));
        }
        return Status::failure(archiveErrorText(component));
    }
    QString error;
    if (!moveArchiveFiles(partial, archive, &error)) {
        removeArchiveFiles(partial);
        return Status::failure(error);
    }
    outcome->archivePath = archive;
    return Status::success();
}
