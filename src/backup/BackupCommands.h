#pragma once

#include "ui/CommandResult.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The main window's "Create backup..." and "Restore backup from file..." commands, with
// their dialogs, progress and messages.
namespace backupcommands {

// Writes the database to a dated archive in a folder the user picks.
void createBackup(QWidget* parent, const TDataForm& data, const QString& vesselName,
                  const QDate& today);

// Restores the database from an archive the user picks; on success what the main window
// must rebuild (tree and every tab), else nothing.
std::optional<ui::CommandResult> restoreBackup(QWidget* parent, TDataForm& data);

} // namespace backupcommands
