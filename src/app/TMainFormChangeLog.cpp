#include "app/TMainForm.h"
#include "changelog/ChangeLogCommands.h"

// The change log only reads; its window lives in the changelog library.

void TMainForm::ChangeLog1Click() {
    apply(changelog::showChangeLog(this, m_data));
}
