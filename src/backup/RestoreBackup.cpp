/*
 * Restores the register from a backup archive in stages, each of which can fail without touching
 * the current register. The archive's single database entry is extracted into a temporary folder
 * beside the register. An entry from the earlier program is imported into a new file there. The
 * result is checked and prepared against the open register, and only then swapped in. Every
 * failure goes through fail, which records its kind in the outcome so the caller can tell a cancel
 * from a damaged archive.
 */
#include "backup/RestoreBackup.h"

#include "backup/DatabaseSwap.h"
#include "backup/RestoredDatabaseCheck.h"
#include "backup/TBackupFile.h"
#include "data/LegacyImport.h"
#include "data/RegisterOpen.h"
#include "data/RunScratch.h"
#include "data/TDataForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using Failure = RestoreOutcome::Failure;

// Sets the outcome's kind and hands back the failure, so each failing path is a single return.
Status fail(RestoreOutcome* outcome, Failure kind, const QString& message) {
    outcome->failure = kind;
    return Status::failure(message);
}

// The database entry of the archive, restored into `scratch`; the archive must hold
// exactly one: quorvel.db, or the earlier program's quorvel.mdb.
Status restoreDatabaseEntry(const QString& archive, const QDir& scratch, const ArchiveHooks& hooks,
                            QString* restored, RestoreOutcome* outcome) {
    // Counts database entries over the whole archive: only the first is restored, and any later
    // one just raises the count so the check after the restore refuses the archive.
    int databases = 0;
    quorvel::backup::TBackupFile component;
    component.RestoreMode = quorvel::backup::TRestoreMode::rmAll;
    component.RestoreFullPath = false;
    component.OnRestoreFile = [&](std::string& fileName, std::int32_t, bool& doRestore) {
        // Only the entry's file part, in lower case, is compared, so "Data/QUORVEL.DB" counts as a
        // database.
        const QString name =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName().toLower();
        const bool database =
            name == QLatin1String("quorvel.db") || name == QLatin1String("quorvel.mdb");
        // Because of the short-circuit the count rises only for database entries; every other
        // entry is skipped.
        doRestore = database && ++databases == 1;
        if (doRestore) {
            outcome->imported = name.endsWith(QLatin1String(".mdb"));
            *restored = scratch.filePath(outcome->imported ? QStringLiteral("restored.mdb")
                                                           : QStringLiteral("restored.db"));
            // Rewriting fileName to the scratch path, with RestoreFullPath off, points the entry
            // at a fixed name there instead of the one it was archived under.
            fileName = QFile::encodeName(*restored).toStdString();
        }
    };
    connectArchiveHooks(component, hooks);
    bool done = false;
    // An exception from the component means the archive could not be read at all, so it is
    // reported as Unreadable rather than Failed.
    try {
        done = component.Restore(QFile::encodeName(archive).toStdString(),
                                 QFile::encodeName(scratch.path()).toStdString());
    } catch (const quorvel::backup::EBackupError& error) {
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("\"%1\" cannot be read as a backup archive: %2")
                        .arg(archive, QString::fromStdString(error.what())));
    }
    // A false result with ErrorCode 0 means the restore stopped without an error. That is a
    // missing volume when there was no needVolume hook to ask, and a cancel otherwise.
    if (!done) {
        const QString missing = QFile::decodeName(component.MissingVolume().c_str());
        // With someone to ask, a volume still missing is one the user gave up on.
        if (component.ErrorCode() == 0 && !missing.isEmpty() && !hooks.needVolume)
            return fail(
                outcome, Failure::MissingVolume,
                QStringLiteral("The volume \"%1\" of the archive is missing.").arg(missing));
        if (component.ErrorCode() == 0)
            return fail(outcome, Failure::Cancelled, QStringLiteral("The restore was cancelled."));
        return fail(outcome, Failure::Failed, archiveErrorText(component));
    }
    // Checked only after the whole archive was read: no database entry, or e.g. both quorvel.db
    // and quorvel.mdb (a count of 2), is refused.
    if (databases != 1)
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("\"%1\" holds %2 database files instead of one.")
                        .arg(archive)
                        .arg(databases));
    return Status::success();
}

} // namespace

Status restoreBackup(TDataForm& data, const QString& database, const QString& archive,
                     const QString& keptAs, const ArchiveHooks& hooks, RestoreOutcome* outcome) {
    *outcome = {};
    // Checked first, so a missing archive is reported before any scratch folder is made.
    if (!QFileInfo(archive).isFile())
        return fail(outcome, Failure::Unreadable,
                    QStringLiteral("The file \"%1\" does not exist.").arg(archive));
    const QFileInfo registerFile(database);
    // Beside the register, so that the final rename stays on one file system.
    QTemporaryDir scratch(registerFile.absoluteDir().filePath(
        runscratch::pattern(QStringLiteral(".quorvel-restore-"))));
    if (!scratch.isValid())
        return fail(outcome, Failure::Failed,
                    QStringLiteral("No temporary folder can be made in \"%1\": %2")
                        .arg(registerFile.absolutePath(), scratch.errorString()));
    QString restored;
    if (Status status =
            restoreDatabaseEntry(archive, QDir(scratch.path()), hooks, &restored, outcome);
        !status)
        return status;
    // The import writes a new file, imported.db, in the same scratch folder, and every later step
    // works on it instead of the .mdb.
    if (outcome->imported) {
        const QString imported = scratch.filePath(QStringLiteral("imported.db"));
        if (Status status = importLegacyDatabase(restored, imported); !status)
            return fail(outcome, Failure::Unreadable, status.message());
        restored = imported;
    }
    // The check uses a connection of its own, so a damaged file is refused before data's open
    // register is involved.
    if (Status status = checkRestoredDatabase(restored); !status)
        return fail(outcome, Failure::Unreadable, status.message());
    // Brought to the current layout and made the register's next generation before it
    // takes the current one's place, so a failure leaves the current register as it was.
    if (Status status = prepareRestoredRegister(data.db(), restored, archive); !status)
        return fail(outcome, Failure::Unreadable, status.message());
    // swapDatabase reports through swapFailure whether another connection held the register; only
    // that case becomes InUse, every other swap failure is Failed.
    SwapFailure swapFailure = SwapFailure::None;
    if (Status status = swapDatabase(data, database, restored, keptAs, &swapFailure); !status)
        return fail(outcome, swapFailure == SwapFailure::InUse ? Failure::InUse : Failure::Failed,
                    status.message());
    return Status::success();
}
