/*
 * Runs the Postpone job command. It checks the selection and the Approve permission first, then
 * rereads the job so the dialog starts from its current due value, then opens the dialog with the
 * limits from the plan settings. The result it returns tells the caller whether the Jobs list must
 * be refilled.
 */
#include "postpone/PostponeCommands.h"

#include "data/PlanSettings.h"
#include "data/TDataForm.h"
#include "postpone/PostponeStore.h"
#include "postpone/TPostponeJobFrm.h"
#include "ui/MessageBox.h"
#include "users/CommandCheck.h"

namespace postpone {

ui::CommandResult postponeJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId) {
    if (!jobId) {
        ui::information(parent, QStringLiteral("Please select a job to postpone!"));
        return {};
    }
    if (Status allowed =
            users::commandAllowed(data.db(), data.userName(), users::CommandGroup::Approve);
        !allowed) {
        ui::information(parent, allowed.message());
        return {};
    }
    // Every return from here on keeps focus on the Jobs list and reselects the remembered row;
    // only `changed` decides whether the list is refilled.
    ui::CommandResult result;
    result.rows = ui::Data::Jobs;
    result.focusList = true;
    result.select.kind = ui::RowSelection::Kind::RememberedRow;
    const Result<std::optional<DueNow>> job = readDue(data.db(), *jobId);
    if (!job) {
        ui::failure(parent, QStringLiteral("The job could not be read."), job.status());
        return result;
    }
    // No row means the job was deleted after the list was filled, so the list is refilled without
    // a message.
    if (!*job) {
        result.changed = ui::Data::Jobs;
        return result;
    }
    if (const std::optional<QString> refusal = cannotPostpone(**job)) {
        ui::information(parent, *refusal);
        return result;
    }
    const planning::PlanSettings& settings = data.planSettings();
    TPostponeJobFrm dialog(data, **job, {settings.maxPostponeDays, settings.maxPostponeHours},
                           parent);
    // A refused store closes the dialog too: the job moved on, so the list is read again.
    if (dialog.exec() == QDialog::Accepted || dialog.jobMovedOn())
        result.changed = ui::Data::Jobs;
    return result;
}

} // namespace postpone
