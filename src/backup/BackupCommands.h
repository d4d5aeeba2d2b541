#pragma once

#include "ui/CommandResult.h"

#include <QDate>
#include <QString>

class QWidget;
class TDataForm;

// The main window's "Create backup..." and "Restore backup from file..." commands, with
// their dialogs, progress and messages.
namespace backupcommands {

// Writes the database to a dated archive in a folder the user picks; nothing shown changes.
ui::CommandResult createBackup(QWidget* parent, const TDataForm& data, const QString& vesselName,
                               const QDate& today);

// Restores the open register from an archive the user picks, after asking whether it may
// be replaced; on success the tree is rebuilt and every tab refilled, else nothing changes.
ui::CommandResult restoreBackup(QWidget* parent, TDataForm& data);

// Start-up could not open the register `database` (or there is none): restores it from an
// archive the user picks, the file that was there kept as `keptAs`. Answers whether the
// register is restored and open in `data`.
bool restoreUnopenedRegister(QWidget* parent, TDataForm& data, const QString& database,
                             const QString& keptAs);

// The question asked before a restore replaces the register.
QString replaceQuestion(const QString& archive, const QString& keptAs);

} // namespace backupcommands
