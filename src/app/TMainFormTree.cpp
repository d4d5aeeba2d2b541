#include "app/ComponentNode.h"
#include "app/ComponentTreeBuilder.h"
#include "app/Pictures.h"
#include "app/TMainForm.h"
#include "data/ComponentNumber.h"
#include "data/TDataForm.h"

#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

void setExpandedBelow(QTreeWidgetItem* item, bool expanded) {
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i)
        setExpandedBelow(item->child(i), expanded);
}

// The tree gives its first node the current mark when it takes the focus, without
// selecting it; only a selected node counts.
QTreeWidgetItem* selectedItem(const QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

} // namespace

void TMainForm::BuildTree() {
    ComponentTreeBuilder(m_data.db(), pictures::mainComponent(), pictures::subComponent())
        .fill(TreeView1);
}

QString TMainForm::SelectedNumber() const {
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item || !item->isSelected())
        return {};
    return component::numberOfText(item->text(0));
}

void TMainForm::SelectNodeByNumber(const QString& number, bool subNumber) {
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        const TData* data = nodeData(*it);
        if (data && (subNumber ? data->SubNr : data->MainNr) == number) {
            TreeView1->setCurrentItem(*it);
            TreeView1->scrollToItem(*it);
            TreeView1->setFocus();
            return;
        }
    }
}

void TMainForm::TreeView1Click() {
    ShowSelectedComponent();
}

void TMainForm::TreeView1MouseDown(const QPoint& position) {
    if (QTreeWidgetItem* item = TreeView1->itemAt(position)) {
        TreeView1->setCurrentItem(item);
        ShowSelectedComponent();
    }
    PopupMenu2->popup(TreeView1->viewport()->mapToGlobal(position));
}

void TMainForm::SpeedButton7Click() {
    PopupMenu1->popup(SpeedButton7->mapToGlobal(QPoint(-10, -40)));
}

void TMainForm::reeExpandall2Click() {
    if (QTreeWidgetItem* item = selectedItem(TreeView1))
        TreeView1->expandRecursively(TreeView1->indexFromItem(item));
}

void TMainForm::reeCollapseall1Click() {
    if (QTreeWidgetItem* item = selectedItem(TreeView1))
        setExpandedBelow(item, false);
}
