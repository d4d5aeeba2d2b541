/*
 * Runs the spare-part commands. Each command checks that something is selected, then opens the
 * matching dialog or asks a question. It then fills a ui::CommandResult that tells the caller
 * which list to refill, whether it changed, whether to focus it and which row to select. Before a
 * part is edited or shown, it is read again by ID through spareparts::load, so a row that has
 * vanished marks the list changed instead of opening a dialog. Storage failures are reported
 * through ui::failure.
 */
#include "spares/SparePartCommands.h"

#include "data/TDataForm.h"
#include "spares/SparePartStore.h"
#include "spares/TEdtSparePartFrm.h"
#include "spares/TLeverandListFrm.h"
#include "spares/TNyResdel.h"
#include "spares/TResDelMerInfo.h"
#include "spares/TViewSparePartFrm.h"
#include "ui/MessageBox.h"

namespace spares {

namespace {

// Every result of this tab acts on the spare-part list.
ui::CommandResult sparePartsResult() {
    ui::CommandResult result;
    result.rows = ui::Data::SpareParts;
    return result;
}

// The part behind the selected row as stored now. When it is gone the parts are read
// again instead; a failed read is reported and changes nothing.
std::optional<SparePart> storedPart(QWidget* parent, TDataForm& data, qint64 id,
                                    ui::CommandResult& result) {
    const Result<std::optional<SparePart>> part = spareparts::load(data.db(), id);
    if (!part) {
        ui::failure(parent, QStringLiteral("The spare part could not be read."), part.status());
        return std::nullopt;
    }
    if (!*part)
        result.changed = ui::Data::SpareParts;
    // When no row matched, this is an empty optional, so callers open no dialog after either a
    // failed read or a missing part.
    return *part;
}

} // namespace

ui::CommandResult addSparePart(QWidget* parent, TDataForm& data,
                               const std::optional<QString>& selectedNumber) {
    if (!selectedNumber) {
        ui::information(parent, QStringLiteral("Please select the component on the left side of "
                                               "the user interface to add spare parts to."));
        return sparePartsResult();
    }
    // Only reached with a component selected; the dialog receives that component's number.
    TNyResdel dialog(data, *selectedNumber, parent);
    ui::CommandResult result = sparePartsResult();
    result.focusList = true;
    // On accept, the caller refills the list for this component and selects its last row; on
    // cancel, the row selected before is kept.
    if (dialog.exec() == QDialog::Accepted) {
        result.changed = ui::Data::SpareParts;
        result.component = *selectedNumber;
        result.select.kind = ui::RowSelection::Kind::LastRow;
    } else {
        result.select.kind = ui::RowSelection::Kind::RememberedRow;
    }
    return result;
}

ui::CommandResult editSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId,
                                bool fromDoubleClick) {
    if (!partId) {
        if (!fromDoubleClick)
            ui::information(parent, QStringLiteral("Please select a spare part to edit!"));
        return sparePartsResult();
    }
    ui::CommandResult result = sparePartsResult();
    result.focusList = true;
    // Set before the read, so that a vanished part still reselects the remembered row after the
    // refill.
    result.select.kind = ui::RowSelection::Kind::RememberedRow;
    const std::optional<SparePart> part = storedPart(parent, data, *partId, result);
    if (!part)
        return result;
    TEdtSparePartFrm dialog(data, *part, parent);
    if (dialog.exec() == QDialog::Accepted)
        result.changed = ui::Data::SpareParts;
    return result;
}

ui::CommandResult deleteSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId) {
    if (!partId) {
        ui::information(parent, QStringLiteral("Please select a spare part to delete!"));
        return sparePartsResult();
    }
    ui::CommandResult result = sparePartsResult();
    // Declining only returns focus to the list; nothing is marked changed or reselected.
    if (!ui::question(parent, QStringLiteral("Are you sure you want to delete this spare part?"))) {
        result.focusList = true;
        return result;
    }
    // A failed delete leaves the result as it is, so the row stays and stays selected.
    if (Status status = spareparts::remove(data.db(), *partId); !status) {
        ui::failure(parent, QStringLiteral("The spare part could not be deleted."), status);
        return result;
    }
    // Only the selected row is dropped from the shown list; changed is left unset here.
    result.select.kind = ui::RowSelection::Kind::RemoveSelectedRow;
    return result;
}

ui::CommandResult sparePartMoreInfo(QWidget* parent, TDataForm& data,
                                    std::optional<qint64> partId) {
    if (!partId) {
        ui::information(parent,
                        QStringLiteral("Please select a spare part to display more info about!"));
        return sparePartsResult();
    }
    ui::CommandResult result = sparePartsResult();
    // The info window opens only when the part still exists; otherwise storedPart has already set
    // the result.
    if (const std::optional<SparePart> part = storedPart(parent, data, *partId, result)) {
        TResDelMerInfo info(data, *part, parent);
        info.exec();
    }
    return result;
}

ui::CommandResult showSupplierList(QWidget* parent, TDataForm& data) {
    TLeverandListFrm list(data, parent);
    list.exec();
    // An empty result asks the caller to refill or select nothing.
    return {};
}

ui::CommandResult showComponentSpareParts(QWidget* parent, TDataForm& data, const QString& number) {
    // The window is neither modal nor kept in a variable: Qt parenting ties its lifetime to
    // parent, and the empty result asks nothing of the caller.
    new TViewSparePartFrm(data, number, parent);
    return {};
}

} // namespace spares
