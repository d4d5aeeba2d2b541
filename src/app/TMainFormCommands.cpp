#include "app/ComponentNode.h"
#include "app/Pictures.h"
#include "app/ShellLinks.h"
#include "app/TAbout.h"
#include "app/TMainForm.h"
#include "components/ComponentInput.h"
#include "components/ComponentStore.h"
#include "components/DeleteCascade.h"
#include "components/TfrmAddComponent.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

// Database failures of these commands are not shown, as users of the earlier program
// knew them; the tree changes only when the database did, so it never shows a component,
// name or deletion that is not stored.

void TMainForm::highlightExisting(const QString& number, bool subNumber) {
    SelectNodeByNumber(number, subNumber);
    if (QTreeWidgetItem* item = TreeView1->currentItem())
        item->setExpanded(true);
    ShowSelectedComponent();
}

void TMainForm::placeMainNode(QTreeWidgetItem* node, int number) {
    for (int index = 0; index < TreeView1->topLevelItemCount(); ++index) {
        const TData* data = nodeData(TreeView1->topLevelItem(index));
        if (data && !data->isSub() && components::NumberValue(data->MainNr) > number) {
            TreeView1->insertTopLevelItem(index, node);
            return;
        }
    }
    TreeView1->addTopLevelItem(node);
}

void TMainForm::Ad1Click() {
    TfrmAddComponent dialog(this);
    dialog.setWindowTitle(components::kAddMainCaption);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.edtCompName->text();
    // The dialog let only whole numbers through; the node carries the number as the
    // database gives it back (042 is 42), so it can be found again by number.
    const int value = components::parseMainNumber(dialog.edtCompNr->text()).value_or(0);
    const QString number = QString::number(value);

    if (components::MainComponentExists(m_data.db(), value)) {
        ui::information(this, kMainExists);
        highlightExisting(number, false);
        return;
    }
    if (!components::InsertMainComponent(m_data.db(), value, name))
        return;
    placeMainNode(new ComponentNode({number, QString(), name, number}, editedNodeText(number, name),
                                    pictures::mainComponent()),
                  value);
    SelectNodeByNumber(number, false);
    ShowSelectedComponent();
}

void TMainForm::Addsubcomponent1Click() {
    QTreeWidgetItem* parent = TreeView1->currentItem();
    const TData* parentData = nodeData(parent);
    if (!parentData || !parent->isSelected())
        return;
    const QString parentKey = parentData->isSub() ? parentData->SubNr : parentData->MainNr;
    const QString mainNr = parentData->MainNr;

    TfrmAddComponent dialog(this);
    dialog.setWindowTitle(components::kAddSubCaption);
    dialog.edtCompNr->setText(parentKey + QLatin1Char('.'));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString number = dialog.edtCompNr->text();
    const QString name = dialog.edtCompName->text();

    if (components::SubComponentExists(m_data.db(), number)) {
        ui::information(this, kSubExists);
        highlightExisting(number, true);
        return;
    }
    if (!components::InsertSubComponent(m_data.db(), mainNr, number, name, parentKey))
        return;
    parent->addChild(new ComponentNode({mainNr, number, name, number}, editedNodeText(number, name),
                                       pictures::subComponent()));
    TreeView1->expandRecursively(TreeView1->indexFromItem(parent));
    SelectNodeByNumber(number, true);
    ShowSelectedComponent();
}

void TMainForm::SpeedButton8Click() {
    QTreeWidgetItem* item = TreeView1->currentItem();
    TData* data = nodeData(item);
    if (!data || !item->isSelected())
        return;
    const bool sub = data->isSub();
    const QString number = sub ? data->SubNr : data->MainNr;

    TfrmAddComponent dialog(this);
    dialog.edtCompNr->setText(number);
    dialog.edtCompName->setText(data->NodeName);
    dialog.SetEditMode();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.edtCompName->text();

    const Status stored = sub ? components::RenameSubComponent(m_data.db(), number, name)
                              : components::RenameMainComponent(m_data.db(), number, name);
    if (!stored)
        return;
    item->setText(0, editedNodeText(number, name));
    data->NodeName = name;
}

void TMainForm::SpeedButton9Click() {
    QTreeWidgetItem* item = TreeView1->currentItem();
    const TData* data = nodeData(item);
    if (!data || !item->isSelected())
        return;
    if (!ui::question(this, kConfirmDelete))
        return;
    const Status deleted = data->isSub()
                               ? components::DeleteSubComponent(m_data.db(), data->SubNr)
                               : components::DeleteMainComponent(m_data.db(), data->MainNr);
    if (!deleted)
        return;
    delete item;
}

void TMainForm::Exit1Click() {
    QApplication::quit();
}

void TMainForm::Homepage1Click() {
    shell::openHomePage(m_settings);
}

void TMainForm::Emailauthor1Click() {
    shell::openSupportEmail(m_settings);
}

void TMainForm::PDFmanual1Click() {
    shell::openManual(m_settings);
}

void TMainForm::Forfatter1Click() {
    new TAbout(VesselName, m_settings, this);
}
