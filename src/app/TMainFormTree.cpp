#include "app/ComponentTree.h"
#include "app/TMainForm.h"
#include "components/ComponentCommands.h"

// The tree's commands: the dialogs and their rules live in the components library; the
// window runs them on the selected node and carries out their answers.

void TMainForm::Ad1Click() {
    apply(components::addMain(this, m_data));
}

void TMainForm::Addsubcomponent1Click() {
    if (const TData* selected = m_tree->selectedNode())
        apply(components::addSub(this, m_data, *selected));
}

void TMainForm::SpeedButton8Click() {
    if (const TData* selected = m_tree->selectedNode())
        apply(components::rename(this, m_data, *selected));
}

void TMainForm::SpeedButton9Click() {
    if (const TData* selected = m_tree->selectedNode())
        apply(components::remove(this, m_data, *selected));
}

void TMainForm::reeExpandall2Click() {
    m_tree->expandSelectedBranch();
}

void TMainForm::reeCollapseall1Click() {
    m_tree->collapseSelectedBranch();
}
