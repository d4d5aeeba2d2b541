#include "backup/RestoreBackup.h"

#include "backup/DatabaseSwap.h"
#include "backup/RestoredDatabaseCheck.h"
#include "backup/TBackupFile.h"
#include "data/LegacyImport.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using Failure = RestoreOutcome::Failure;

Status fail(RestoreOutcome* outcome, Failure kind, const QString& message) {
    outcome->failure = kind;
    return Status::failure(message);
}

// The database entry of the archive, restored into `scratch`; the archive must hold
// exactly one: quorvel.db, or the earlier program's quorvel.mdb.
Status restoreDatabaseEntry(const QString& archive, const QDir& scratch, const ArchiveHooks& hooks,
                            QString* restored, RestoreOutcome* outcome) {
    int databases = 0;
    quorvel::backup::TBackupFile component;
    component.RestoreMode = quorvel::backup::TRestoreMode::rmAll;
    component.RestoreFullPath = false;
    connectArchiveHooks(component, hooks);
    component.OnRestoreFile = [&](std::string& fileName, std::int32_t, bool& doRestore) {
        const QString name =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName().toLower();
        const bool database =
            name == QLatin1String("quorvel.db") || name == QLatin1String("quorvel.mdb");
        doRestore = database && ++databases == 1;
        if (doRestore) {
            outcome->imported = name.endsWith(QLatin1String(".mdb"));
            *restored = scratch.filePath(outcome->imported ? QStringLiteral("restored.mdb")
                                                           : QStringLiteral("restored.db"));
            fileName = QFile::encodeName(*restored).toStdString();
        }
    };
    bool done = false;
    try {
        done = component.Restore(QFile::encodeName(archive).toStdString(),
                                 QFile::encodeName(scratch.path()).toStdString());
    } catch (const quorvel::backup::EBackupError& error) {
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("\"%1\" cannot be read as a backup archive: %2")
                        .arg(archive, QString::fromStdString(error.what())));
    }
    if (!done) {
        if (component.ErrorCode() == 0)
            return fail(outcome, Failure::Failed, QStringLiteral("The restore was cancelled."));
        return fail(outcome, Failure::Failed, archiveErrorText(component));
    }
    if (databases != 1)
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("\"%1\" holds %2 database files instead of one.")
                        .arg(archive)
                        .arg(databases));
    return Status::success();
}

} // namespace

QString databaseBeforeRestoreFile(const QString& databasePath) {
    return databasePath + QStringLiteral(".before-restore");
}

Status restoreBackup(TDataForm& data, const QString& archive, const ArchiveHooks& hooks,
                     RestoreOutcome* outcome) {
    *outcome = {};
    if (!QFileInfo(archive).isFile())
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("The file \"%1\" does not exist.").arg(archive));
    const QFileInfo database(data.path());
    // Beside the database, so that the final rename stays on one file system.
    QTemporaryDir scratch(
        database.absoluteDir().filePath(QStringLiteral(".quorvel-restore-XXXXXX")));
    if (!scratch.isValid())
        return fail(outcome, Failure::Failed,
                    QStringLiteral("No temporary folder can be made in \"%1\": %2")
                        .arg(database.absolutePath(), scratch.errorString()));
    QString restored;
    if (Status status =
            restoreDatabaseEntry(archive, QDir(scratch.path()), hooks, &restored, outcome);
        !status)
        return status;
    if (outcome->imported) {
        const QString imported = scratch.filePath(QStringLiteral("imported.db"));
        if (Status status = importLegacyDatabase(restored, imported); !status)
            return fail(outcome, Failure::Unreadable, status.message());
        restored = imported;
    }
    if (Status status = checkRestoredDatabase(restored); !status)
        return fail(outcome, Failure::Unreadable, status.message());
    if (Status status = prepareRestoredRegister(data.db(), restored, archive); !status)
        return fail(outcome, Failure::Unreadable, status.message());
    if (Status status = swapDatabase(data, restored, databaseBeforeRestoreFile(data.path()));
        !status)
        return fail(outcome, Failure::Failed, status.message());
    return Status::success();
}
