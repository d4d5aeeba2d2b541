#include "app/TMainForm.h"
#include "backup/BackupCommands.h"
#include "data/Dates.h"

void TMainForm::CreateBackup1Click() {
    backupcommands::createBackup(this, m_data, VesselName, dates::today());
}

void TMainForm::RestoreBackup1Click() {
    // The restore reconnects and upgrades the database; the window then reads it anew.
    if (const std::optional<ui::CommandResult> result = backupcommands::restoreBackup(this, m_data))
        apply(*result);
}
