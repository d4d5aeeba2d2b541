#include "app/ComponentTree.h"
#include "app/TMainForm.h"
#include "components/TComponentForm.h"
#include "components/TKompEditFrm.h"
#include "ui/CommandResult.h"

void TMainForm::SpeedButton4Click() {
    // Modeless and freeing itself; each use opens a new one.
    auto* list = new TComponentForm(m_data, this);
    connect(list, &TComponentForm::componentsEdited, this,
            [this](const ui::CommandResult& result) { applyComponentEdits(result); });
}

void TMainForm::Nyttkomponent1Click() {
    applyComponentEdits(EditComponents(this, m_data));
}

void TMainForm::applyComponentEdits(ui::CommandResult result) {
    if (result.tree.kind == ui::TreeChange::Kind::Unchanged)
        return;
    // The rebuilt tree selects nothing; the component shown before is selected again while
    // it exists, and its tabs are read again either way.
    if (const TData* node = m_tree->selectedNode()) {
        result.selectSubNumber = node->isSub();
        result.selectNumber = result.selectSubNumber ? node->SubNr : node->MainNr;
        result.changed = {};
    }
    apply(result);
}
