/*
 * Carries out the component tree's commands to add, rename and delete components. Each command
 * opens its dialog or question, writes through the component store, and returns a
 * ui::CommandResult. That result tells the tree which node changed and which number to select. An
 * empty result means nothing changed, either because the dialog was cancelled or because a store
 * call failed. When a number is already taken, the existing component is selected instead of
 * adding a new one.
 */
#include "components/ComponentCommands.h"

#include "components/ComponentInput.h"
#include "components/ComponentStore.h"
#include "components/DeleteCascade.h"
#include "components/TfrmAddComponent.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

#include <QLineEdit>

namespace components {

namespace {

using Kind = ui::TreeChange::Kind;

// Selects an existing component, opens its branch and shows its tabs.
ui::CommandResult highlight(const QString& number, bool subNumber) {
    // No tree change is set, so the tree only selects the existing component and opens its branch.
    ui::CommandResult result;
    result.selectNumber = number;
    result.selectSubNumber = subNumber;
    result.expandSelected = true;
    return result;
}

ui::CommandResult added(Kind kind, const QString& number, const QString& name) {
    ui::CommandResult result;
    // The change carries the new number and name so the tree can add the node. The same number is
    // then selected.
    result.tree = {kind, number, name};
    result.selectNumber = number;
    // Only AddSub selects by sub number. AddMain selects by the main number.
    result.selectSubNumber = kind == Kind::AddSub;
    return result;
}

} // namespace

ui::CommandResult addMain(QWidget* parent, TDataForm& data) {
    TfrmAddComponent dialog(parent);
    dialog.setWindowTitle(component::kAddMainCaption);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString name = dialog.edtCompName->text();
    // The dialog let only whole numbers through; the node carries the number as the
    // database gives it back (042 is 42), so it can be found again by number.
    const int value = component::parseMainNumber(dialog.edtCompNr->text()).value_or(0);
    const QString number = QString::number(value);

    // If the existence check fails, the command returns an empty result and nothing is inserted.
    const Result<bool> taken = component::MainComponentExists(data.db(), value);
    if (!taken.ok())
        return {};
    if (*taken) {
        ui::information(parent, kMainExists);
        return highlight(number, false);
    }
    if (!component::InsertMainComponent(data.db(), value, name))
        return {};
    return added(Kind::AddMain, number, name);
}

ui::CommandResult addSub(QWidget* parent, TDataForm& data, const TData& selected) {
    // The parent is the selected sub component when there is one, else the main component. With
    // 601.1 selected, for example, the number box starts as "601.1.". The main number is passed to
    // the insert as well.
    const QString parentKey = selected.isSub() ? selected.SubNr : selected.MainNr;
    TfrmAddComponent dialog(parent);
    dialog.setWindowTitle(component::kAddSubCaption);
    dialog.edtCompNr->setText(parentKey + QLatin1Char('.'));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString number = dialog.edtCompNr->text();
    const QString name = dialog.edtCompName->text();

    // The number is checked exactly as the dialog gives it back.
    const Result<bool> taken = component::SubComponentExists(data.db(), number);
    if (!taken.ok())
        return {};
    if (*taken) {
        ui::information(parent, kSubExists);
        return highlight(number, true);
    }
    if (!component::InsertSubComponent(data.db(), selected.MainNr, number, name, parentKey))
        return {};
    return added(Kind::AddSub, number, name);
}

ui::CommandResult rename(QWidget* parent, TDataForm& data, const TData& selected) {
    // A selected sub component is renamed by its sub number, and a main component by its main
    // number. Each kind uses its own store call.
    const bool sub = selected.isSub();
    const QString number = sub ? selected.SubNr : selected.MainNr;
    TfrmAddComponent dialog(parent);
    dialog.edtCompNr->setText(number);
    dialog.edtCompName->setText(selected.NodeName);
    dialog.SetEditMode();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString name = dialog.edtCompName->text();
    const Status stored = sub ? component::RenameSubComponent(data.db(), number, name)
                              : component::RenameMainComponent(data.db(), number, name);
    if (!stored)
        return {};
    ui::CommandResult result;
    // Only the name changes, so the tree is given the node's unchanged number and its new name.
    result.tree = {Kind::RenameNode, number, name};
    return result;
}

ui::CommandResult remove(QWidget* parent, TDataForm& data, const TData& selected) {
    // Nothing is deleted unless the user confirms.
    if (!ui::question(parent, kConfirmDelete))
        return {};
    const Status deleted = selected.isSub()
                               ? component::DeleteSubComponent(data.db(), selected.SubNr)
                               : component::DeleteMainComponent(data.db(), selected.MainNr);
    if (!deleted)
        return {};
    ui::CommandResult result;
    // The removal carries no number or name.
    result.tree = {Kind::RemoveNode, {}, {}};
    return result;
}

} // namespace components
