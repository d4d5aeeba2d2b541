/*
 * Two approval commands: listing the postponed jobs and signing history entries. Each reads first,
 * says so and stops when the read fails or finds nothing, and otherwise runs a modal window. Only
 * a sign dialog that is accepted reports a change.
 */
#include "approval/ApprovalCommands.h"

#include "approval/TPostponedJobsFrm.h"
#include "approval/TSignHistoryFrm.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"
#include "users/CommandCheck.h"

namespace approval {

ui::CommandResult showPostponedJobs(QWidget* parent, TDataForm& data) {
    const Result<QList<postpone::PostponedJob>> jobs = postpone::postponedJobs(data.db());
    if (!jobs) {
        ui::failure(parent, QStringLiteral("The postponed jobs could not be read."), jobs.status());
        return {};
    }
    if (jobs->isEmpty()) {
        ui::information(parent, QStringLiteral("No job is postponed."));
        return {};
    }
    TPostponedJobsFrm window(data, *jobs, parent);
    window.exec();
    // An empty result: nothing in the main window is refreshed after the list closes.
    return {};
}

ui::CommandResult signHistory(QWidget* parent, TDataForm& data) {
    // The Approve permission is checked against the database for data's user name before anything
    // is read.
    if (Status allowed =
            users::commandAllowed(data.db(), data.userName(), users::CommandGroup::Approve);
        !allowed) {
        ui::information(parent, allowed.message());
        return {};
    }
    const Result<QList<UnsignedEntry>> entries = unsignedEntries(data.db());
    if (!entries) {
        ui::failure(parent, QStringLiteral("The history could not be read."), entries.status());
        return {};
    }
    if (entries->isEmpty()) {
        ui::information(parent, QStringLiteral("Every history entry is signed."));
        return {};
    }
    TSignHistoryFrm dialog(data, *entries, parent);
    ui::CommandResult result;
    // Accepted marks the History data as changed, so apply reads the History tab again. A
    // cancelled dialog changes nothing.
    if (dialog.exec() == QDialog::Accepted)
        result.changed = ui::Data::History;
    return result;
}

} // namespace approval
