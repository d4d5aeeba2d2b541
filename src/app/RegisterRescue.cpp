/*
 * Offers the user, in a loop, the ways out when the register cannot be opened at start-up: restore
 * a backup, start an empty register, or quit. Each pass names a fresh dated file for the damaged
 * register. A restore that is cancelled or fails brings the question back, while starting empty or
 * quitting ends the loop.
 */
#include "app/RegisterRescue.h"

#include "backup/BackupCommands.h"
#include "backup/DatabaseSwap.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Empty in place of the register, which is moved aside first.
Status startEmptyRegister(TDataForm& data, const QString& database, const QString& keptAs) {
    // The old file is moved aside before anything is created, so a failed move leaves it in place
    // and no new register is made.
    if (Status status = setRegisterAside(database, keptAs); !status)
        return status;
    return data.create(database);
}

} // namespace

bool rescueRegister(TDataForm& data, const QString& database, const Status& reason) {
    for (;;) {
        // Made anew on each pass, so the dated name follows the current time.
        const QString keptAs =
            keptRegisterFile(database, QStringLiteral("damaged"), QDateTime::currentDateTime());
        QString text = QStringLiteral("The database %1 could not be opened.\n\n%2\n\nRestore "
                                      "it from a backup, or start an empty register?")
                           .arg(QDir::toNativeSeparators(database), reason.message());
        // The kept name is mentioned only when there is a file to keep.
        if (QFileInfo::exists(database))
            text += QStringLiteral(" The file that could not be opened is kept as %1.")
                        .arg(QFileInfo(keptAs).fileName());
        switch (ui::choose(nullptr, text,
                           {{QMessageBox::Open, QStringLiteral("Restore backup...")},
                            {QMessageBox::Reset, QStringLiteral("Start an empty register")},
                            {QMessageBox::Close, QStringLiteral("Quit")}})) {
        case QMessageBox::Open:
            if (backupcommands::restoreUnopenedRegister(nullptr, data, database, keptAs))
                return true;
            break; // cancelled or failed (and said why): the choice again
        case QMessageBox::Reset:
            if (Status status = startEmptyRegister(data, database, keptAs); !status) {
                ui::failure(nullptr, {}, status);
                return false;
            }
            return true;
        default:
            return false;
        }
    }
}
