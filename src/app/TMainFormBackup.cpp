#include "app/ComponentTree.h"
#include "app/TMainForm.h"
#include "backup/BackupCommands.h"
#include "data/Dates.h"

#include <QScopeGuard>

void TMainForm::CreateBackup1Click() {
    apply(backupcommands::createBackup(this, m_data, VesselName, dates::today()));
}

void TMainForm::RestoreBackup1Click() {
    // The restore reconnects and upgrades the database; the window then reads it anew.
    const ui::CommandResult result = backupcommands::restoreBackup(this, m_data);
    // The restore's dialogs and boxes come and go; the keys are the main window's again
    // afterwards, whatever the window manager activated last.
    const auto refocus = qScopeGuard([this] {
        activateWindow();
        m_tree->focusTree(Qt::ActiveWindowFocusReason);
    });
    if (result.tree.kind != ui::TreeChange::Kind::Rebuild)
        return;
    // The old nodes name the replaced database: one node says what is going on instead
    // until the tree is read again.
    m_tree->showBuilding();
    apply(result);
}
