#include "app/ComponentNode.h"
#include "app/Pictures.h"
#include "app/TMainForm.h"
#include "components/ComponentInput.h"
#include "ui/CommandResult.h"
#include "ui/KeyedList.h"

#include <QTreeWidget>

// The one place where the answer of a command reaches the window.

QTreeWidget* TMainForm::listOf(ui::Tab tab) const {
    switch (tab) {
    case ui::Tab::Jobs:
        return ListView1;
    case ui::Tab::History:
        return ListView2;
    case ui::Tab::SpareParts:
        return ListView3;
    case ui::Tab::Specification:
        break;
    }
    return nullptr;
}

Status TMainForm::refill(ui::Tab tab) {
    switch (tab) {
    case ui::Tab::Specification:
        return ShowSpecification();
    case ui::Tab::Jobs:
        return ShowJobs();
    case ui::Tab::History:
        return ShowHistory();
    case ui::Tab::SpareParts:
        return ShowSpareParts();
    }
    return Status::success();
}

TData* TMainForm::selectedNode() const {
    QTreeWidgetItem* item = TreeView1->currentItem();
    return item && item->isSelected() ? nodeData(item) : nullptr;
}

void TMainForm::placeMainNode(QTreeWidgetItem* node, int number) {
    for (int index = 0; index < TreeView1->topLevelItemCount(); ++index) {
        const TData* data = nodeData(TreeView1->topLevelItem(index));
        if (data && !data->isSub() && component::NumberValue(data->MainNr) > number) {
            TreeView1->insertTopLevelItem(index, node);
            return;
        }
    }
    TreeView1->addTopLevelItem(node);
}

void TMainForm::applyTreeChange(const ui::CommandResult& result) {
    using Kind = ui::TreeChange::Kind;
    const ui::TreeChange& change = result.tree;
    QTreeWidgetItem* selected = TreeView1->currentItem();
    TData* data = selectedNode();
    switch (change.kind) {
    case Kind::Unchanged:
        break;
    case Kind::Rebuild:
        BuildTree();
        break;
    case Kind::AddMain:
        placeMainNode(new ComponentNode({change.number, QString(), change.name, change.number},
                                        editedNodeText(change.number, change.name),
                                        pictures::mainComponent()),
                      component::NumberValue(change.number));
        break;
    case Kind::AddSub:
        if (!data)
            break;
        selected->addChild(new ComponentNode(
            {data->MainNr, change.number, change.name, change.number},
            editedNodeText(change.number, change.name), pictures::subComponent()));
        TreeView1->expandRecursively(TreeView1->indexFromItem(selected));
        break;
    case Kind::RenameNode:
        if (!data)
            break;
        selected->setText(0, editedNodeText(change.number, change.name));
        data->NodeName = change.name;
        break;
    case Kind::RemoveNode:
        if (data)
            delete selected;
        break;
    }
}

void TMainForm::apply(const ui::CommandResult& result) {
    QTreeWidget* list = listOf(result.list);
    const int rowBefore = list ? ui::selectedRow(list) : -1;

    applyTreeChange(result);
    if (result.selectNumber) {
        SelectNodeByNumber(*result.selectNumber, result.selectSubNumber);
        if (QTreeWidgetItem* item = TreeView1->currentItem(); item && result.expandSelected)
            item->setExpanded(true);
        ShowSelectedComponent();
    }
    QList<Status> reads;
    for (ui::Tab tab : result.refill)
        reads << refill(tab);
    reportFailedReads(reads);
    if (!list)
        return;

    using Select = ui::RowSelection::Kind;
    switch (result.select.kind) {
    case Select::Unchanged:
        break;
    case Select::RememberedRow:
        ui::selectRow(list, rowBefore);
        break;
    case Select::LastRow:
        ui::selectRow(list, list->topLevelItemCount() - 1);
        break;
    case Select::Key:
        ui::selectKey(list, result.select.key);
        break;
    case Select::RemoveSelectedRow:
        if (rowBefore >= 0)
            delete list->takeTopLevelItem(rowBefore);
        ui::clearSelection(list);
        break;
    case Select::None:
        ui::clearSelection(list);
        break;
    }
    if (result.focusList)
        list->setFocus();
}
