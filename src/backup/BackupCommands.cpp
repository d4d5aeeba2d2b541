#include "backup/BackupCommands.h"

#include "backup/ArchiveProgress.h"
#include "backup/CreateBackup.h"
#include "backup/RestoreBackup.h"
#include "backup/TBackupDirSelectFrm.h"
#include "backup/TRestoreBckFrm.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace backupcommands {

void createBackup(QWidget* parent, const TDataForm& data, const QString& vesselName,
                  const QDate& today) {
    TBackupDirSelectFrm folders(parent);
    if (folders.exec() != QDialog::Accepted)
        return;
    const QString destination = folders.folder();
    BackupOutcome outcome;
    Status status = Status::success();
    {
        ArchiveProgress progress(parent, QStringLiteral("Creating backup..."));
        status = ::createBackup(data, destination, vesselName, today, progress.hooks(), &outcome);
    }
    if (outcome.cancelled)
        return;
    if (!status) {
        ui::error(parent, status.message());
        ui::information(parent, QStringLiteral("An error accured in creating the file! Please make "
                                               "sure that you have enough space on you hard drive "
                                               "to create the backup file."));
        return;
    }
    ui::information(parent, QStringLiteral("Backup done. No problems found. The file %1 was "
                                           "placed under \"%2\".")
                                .arg(QFileInfo(outcome.archivePath).fileName(),
                                     QDir::toNativeSeparators(destination)));
}

std::optional<ui::CommandResult> restoreBackup(QWidget* parent, TDataForm& data) {
    const auto restore = [&](const QString& archive) {
        RestoreOutcome outcome;
        Status status = Status::success();
        {
            ArchiveProgress progress(parent, QStringLiteral("Restoring backup..."));
            status = ::restoreBackup(data, archive, progress.hooks(), &outcome);
        }
        switch (outcome.failure) {
        case RestoreOutcome::Failure::None:
            ui::information(parent, QStringLiteral("Restore done."));
            return true;
        case RestoreOutcome::Failure::Failed:
            ui::warning(parent, QStringLiteral(
                                    "An error was found, contact the author of report the error!"));
            return false;
        case RestoreOutcome::Failure::Unreadable:
            ui::error(parent,
                      QStringLiteral("Could not restore backup. Make sure you only have one "
                                     "instance of the program running at a time, and that "
                                     "the backup file is valid Quorvel backup file."));
            return false;
        }
        return false;
    };
    TRestoreBckFrm dialog(restore, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ui::CommandResult result;
    result.tree = {ui::TreeChange::Kind::Rebuild, {}, {}};
    result.refill = {ui::Tab::Specification, ui::Tab::Jobs, ui::Tab::History, ui::Tab::SpareParts};
    return result;
}

} // namespace backupcommands
