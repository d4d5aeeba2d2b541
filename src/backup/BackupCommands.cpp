/*
 * Runs the interface side of creating and restoring backups. createBackup asks for a folder, runs
 * ::createBackup under a progress window and reports how it ended. Both restore commands show
 * TRestoreBckFrm with a callback for each archive the user picks; the callback runs runRestore and
 * returns the dialog's Answer. The command for the open register first asks before replacing it
 * and keeps the current file under a name stamped with the time.
 */
#include "backup/BackupCommands.h"

#include "backup/ArchiveProgress.h"
#include "backup/BackupArchiveName.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/RestoreBackup.h"
#include "backup/TBackupDirSelectFrm.h"
#include "backup/TRestoreBckFrm.h"
#include "data/Dates.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace backupcommands {

ui::CommandResult createBackup(QWidget* parent, const TDataForm& data, const QString& vesselName,
                               const QDate& today) {
    TBackupDirSelectFrm folders(parent);
    // Closing the folder dialog without choosing ends the command with no change.
    if (folders.exec() != QDialog::Accepted)
        return {};
    const QString destination = folders.folder();
    BackupOutcome outcome;
    Status status = Status::success();
    {
        ArchiveProgress progress(parent, QStringLiteral("Creating backup..."));
        status = ::createBackup(data, destination, vesselName, today, progress.hooks(), &outcome);
    }
    // The user's own cancel shows nothing, whatever status holds.
    if (outcome.cancelled)
        return {};
    // Shows the reason first, then a general hint about free space.
    if (!status) {
        ui::failure(parent, {}, status);
        ui::information(parent, QStringLiteral("An error accured in creating the file! Please make "
                                               "sure that you have enough space on you hard drive "
                                               "to create the backup file."));
        return {};
    }
    ui::information(parent, QStringLiteral("Backup done. No problems found. The file %1 was "
                                           "placed under \"%2\".")
                                .arg(QFileInfo(outcome.archivePath).fileName(),
                                     QDir::toNativeSeparators(destination)));
    return {};
}

namespace {

// The date a backup was made: the one in the archive's name ("..._5-3-2024_Quorvel.bak"),
// else the day the file was written.
QDate archiveDate(const QString& archive) {
    const QFileInfo file(archive);
    const QString name = file.fileName();
    const QString suffix = QString::fromLatin1(kBackupArchiveSuffix);
    // The suffix is matched ignoring case, and the date is the text after the last underscore of
    // the stem. For example, "Northern Star_5-3-2024_Quorvel.bak" gives "5-3-2024", which is 5
    // March 2024 read as d-M-yyyy.
    if (name.endsWith(suffix, Qt::CaseInsensitive)) {
        const QString stem = name.chopped(suffix.size());
        const QDate named =
            QDate::fromString(stem.mid(stem.lastIndexOf(u'_') + 1), QStringLiteral("d-M-yyyy"));
        if (named.isValid())
            return named;
    }
    // Names without the suffix or a valid date fall back to the file's modification date.
    return file.lastModified().date();
}

// Runs one restore with progress and says how it ended: the Part's message with the
// reason beneath it; the user's own Cancel is no error and shows nothing.
bool runRestore(QWidget* parent, TDataForm& data, const QString& database, const QString& archive,
                const QString& keptAs) {
    RestoreOutcome outcome;
    Status status = Status::success();
    {
        ArchiveProgress progress(parent, QStringLiteral("Restoring backup..."));
        status = ::restoreBackup(data, database, archive, keptAs, progress.hooks(), &outcome);
    }
    // The blank line puts the status message beneath the fixed text.
    const QString reason = QStringLiteral("\n\n") + status.message();
    // MissingVolume and Failed share one warning. Unreadable and InUse use ui::failure, which
    // receives the status itself.
    switch (outcome.failure) {
    case RestoreOutcome::Failure::None:
        ui::information(parent, QStringLiteral("Restore done."));
        return true;
    case RestoreOutcome::Failure::Cancelled:
        return false;
    case RestoreOutcome::Failure::MissingVolume:
    case RestoreOutcome::Failure::Failed:
        ui::warning(parent,
                    QStringLiteral("An error was found, contact the author of report the error!") +
                        reason);
        return false;
    case RestoreOutcome::Failure::Unreadable:
    case RestoreOutcome::Failure::InUse:
        ui::failure(parent,
                    QStringLiteral("Could not restore backup. Make sure you only have one "
                                   "instance of the program running at a time, and that "
                                   "the backup file is valid Quorvel backup file."),
                    status);
        return false;
    }
    // Reached only for a failure value the switch does not list.
    return false;
}

} // namespace

QString replaceQuestion(const QString& archive, const QString& keptAs) {
    return QStringLiteral("Replace the current register with the backup %1 of %2? The current "
                          "register is kept as %3.")
        .arg(QFileInfo(archive).fileName(), dates::toText(archiveDate(archive)),
             QFileInfo(keptAs).fileName());
}

ui::CommandResult restoreBackup(QWidget* parent, TDataForm& data) {
    const QString database = data.path();
    TRestoreBckFrm dialog(
        [&](const QString& archive) {
            // The kept name is made for each archive picked, with the time of that moment.
            const QString keptAs = keptRegisterFile(database, QStringLiteral("before-restore"),
                                                    QDateTime::currentDateTime());
            // Declining the question tells the dialog that nothing was restored.
            if (!ui::question(&dialog, replaceQuestion(archive, keptAs)))
                return TRestoreBckFrm::Answer::Declined;
            return runRestore(parent, data, database, archive, keptAs)
                       ? TRestoreBckFrm::Answer::Restored
                       : TRestoreBckFrm::Answer::Failed;
        },
        parent);
    // Only an accepted dialog leads to a rebuild; otherwise nothing shown changes.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    ui::CommandResult result;
    // After a restore, the whole tree is rebuilt and all data is marked as changed, so every tab
    // is refilled.
    result.tree = {ui::TreeChange::Kind::Rebuild, {}, {}};
    result.changed = ui::kAllData;
    return result;
}

bool restoreUnopenedRegister(QWidget* parent, TDataForm& data, const QString& database,
                             const QString& keptAs) {
    // No question is asked here: the register was never opened, so there is nothing open to
    // replace.
    TRestoreBckFrm dialog(
        [&](const QString& archive) {
            return runRestore(parent, data, database, archive, keptAs)
                       ? TRestoreBckFrm::Answer::Restored
                       : TRestoreBckFrm::Answer::Failed;
        },
        parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace backupcommands
