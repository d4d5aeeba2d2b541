#include "app/ComponentTree.h"
#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "ui/CommandResult.h"

// The one place where the answer of a command reaches the window: what changed is mapped
// to the tree and the tabs that show it.

void TMainForm::apply(const ui::CommandResult& result) {
    const int rowBefore = m_tabs->selectedRow(result.rows);

    if (result.tree.kind == ui::TreeChange::Kind::Rebuild)
        BuildTree();
    else
        m_tree->applyChange(result.tree);
    if (result.selectNumber) {
        m_tree->SelectNodeByNumber(*result.selectNumber, result.selectSubNumber);
        if (result.expandSelected)
            m_tree->expandCurrent();
        ShowSelectedComponent();
    }
    // The tabs show the selected component: what changed of another is not shown.
    if (!result.component || *result.component == SelectedNumber())
        reportFailedReads(m_tabs->show(SelectedNumber(), result.changed));
    if (result.rows)
        m_tabs->select(*result.rows, result.select, rowBefore, result.focusList);
}
