/*
 * Commands of the history list: showing one entry in its window, deleting one, and asking for a
 * filter. Each returns a ui::CommandResult that tells the caller which data to refill, whether to
 * focus the list or which row to remove. An empty result means nothing was selected, or the read
 * failed and nothing is to be refreshed.
 */
#include "data/ApprovalTables.h"
#include "data/TDataForm.h"
#include "jobs/SignedHistory.h"
#include "search/HistoryEntry.h"
#include "search/SearchCommands.h"
#include "search/TFilterHistoryFrm.h"
#include "search/THistorikkFrm.h"
#include "ui/MessageBox.h"

namespace search {

namespace {

ui::CommandResult onHistoryList() {
    ui::CommandResult result;
    // Each result past a selection check names the history rows as the list concerned.
    result.rows = ui::Data::History;
    return result;
}

} // namespace

ui::CommandResult showHistoryEntry(QWidget* parent, TDataForm& data,
                                   std::optional<qint64> historyId, bool fromDoubleClick) {
    if (!historyId) {
        // A double-click on no entry is ignored silently, and only the menu command asks for a
        // selection.
        if (!fromDoubleClick)
            ui::information(parent, QStringLiteral("Please select a history item that you want "
                                                   "more information about!"));
        return {};
    }
    THistorikkFrm window(data, *historyId, parent);
    // A failed read returns an empty result, so the list is left as it is.
    if (!window.readStatus()) {
        ui::failure(parent, QStringLiteral("The history entry could not be read."),
                    window.readStatus());
        return {};
    }
    ui::CommandResult result = onHistoryList();
    if (!window.found()) {
        // Deleted since the list was filled: show the list as it is now.
        result.changed = ui::Data::History;
        return result;
    }
    window.exec();
    // The list is refilled only when the window reports a correction.
    if (window.corrected())
        result.changed = ui::Data::History;
    return result;
}

ui::CommandResult deleteHistoryEntry(QWidget* parent, TDataForm& data,
                                     std::optional<qint64> historyId) {
    if (!historyId) {
        ui::information(parent, QStringLiteral("Please select a history entry to delete first!"));
        return {};
    }
    ui::CommandResult result = onHistoryList();
    const Result<bool> signedEntry = history::isSigned(data.db(), *historyId);
    if (!signedEntry.ok()) {
        ui::failure(parent, QStringLiteral("The history entry could not be read."),
                    signedEntry.status());
        return result;
    }
    // Signed entries are kept, and this is checked before the confirmation, so the user is never
    // asked to delete one.
    if (*signedEntry) {
        ui::information(parent, QLatin1String(schema::kSignedEntryKept));
        result.focusList = true;
        return result;
    }
    if (!ui::question(parent,
                      QStringLiteral("Are you sure you want to delete this history entry?"))) {
        result.focusList = true;
        return result;
    }
    if (Status status = history::remove(data.db(), *historyId); !status) {
        ui::failure(parent, QStringLiteral("The history entry could not be deleted."), status);
        return result;
    }
    // After a delete the caller drops the selected row rather than reading the list again.
    result.select.kind = ui::RowSelection::Kind::RemoveSelectedRow;
    return result;
}

std::optional<HistoryFilter> askHistoryFilter(QWidget* parent) {
    TFilterHistoryFrm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Cancelling the dialog returns no filter.
    return dialog.filter();
}

} // namespace search
