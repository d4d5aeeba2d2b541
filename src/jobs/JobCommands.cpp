/*
 * Each command checks what it needs, a selected component or job, and returns an empty
 * CommandResult after an information message when that is missing. Otherwise it reads what the
 * dialog needs, runs the dialog modally and fills the result. rows names the list to refill,
 * changed the data that was written, select the row to select, and focusList whether the list
 * takes focus. A failed read is shown with its status and ends the command before any dialog
 * opens.
 */
#include "jobs/JobCommands.h"

#include "data/ApprovalTables.h"
#include "data/TDataForm.h"
#include "jobs/JobStore.h"
#include "jobs/SignedHistory.h"
#include "jobs/TEditJobFrm.h"
#include "jobs/TJobInfoFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "runhours/TRunningHourFinder.h"
#include "ui/MessageBox.h"

#include <QPushButton>

namespace jobs {

namespace {

using Select = ui::RowSelection::Kind;
using ui::Data;

// The counter that serves the component `number`, and its reading.
struct Counter {
    QString id;
    std::optional<int> hours;
};

// The selected number is trimmed before the counter lookup, and the found id is trimmed before its
// hours are read and again when it is returned. The hours may hold no value and are passed to the
// dialog as they are.
Result<Counter> counterOf(TDataForm& data, const QString& number) {
    const TRunningHourFinder finder(data.db());
    const Result<QString> id = finder.FindCounterNr(number.trimmed());
    if (!id)
        return id.status();
    const Result<std::optional<int>> hours = finder.CounterHours(id->trimmed());
    if (!hours)
        return hours.status();
    return Counter{id->trimmed(), *hours};
}

const QString kCounterNotRead =
    QStringLiteral("The running hours of the component could not be read.");

// The job as stored now. A job deleted since its list was filled leaves `result` asking for
// the jobs to be shown as they are now.
std::optional<Job> reread(QWidget* parent, TDataForm& data, qint64 jobId,
                          ui::CommandResult& result) {
    // There are three outcomes. A failed read shows the failure and leaves result untouched; a
    // missing job sets result.changed so the caller refills; a found job is returned.
    const Result<std::optional<Job>> job = jobs::load(data.db(), jobId);
    if (!job) {
        ui::failure(parent, QStringLiteral("The job could not be read."), job.status());
        return std::nullopt;
    }
    if (!*job)
        result.changed = Data::Jobs;
    return *job;
}

} // namespace

ui::CommandResult addJob(QWidget* parent, TDataForm& data,
                         const std::optional<QString>& selectedNumber) {
    if (!selectedNumber) {
        ui::information(parent, QStringLiteral("Please select the component on the left side of "
                                               "the user interface to add jobs to."));
        return {};
    }
    const Result<Counter> counter = counterOf(data, *selectedNumber);
    if (!counter) {
        ui::failure(parent, kCounterNotRead, counter.status());
        return {};
    }
    // No job id is passed, so the dialog adds a new job, unlike editJob, which passes the selected
    // one.
    TEditJobFrm dialog(data, *selectedNumber, counter->id, counter->hours, std::nullopt, parent);
    dialog.setWindowTitle(QStringLiteral("Add job"));
    dialog.SaveBtn->setText(QStringLiteral("Add"));
    ui::CommandResult result;
    result.rows = Data::Jobs;
    result.focusList = true;
    // Acceptance selects the last row of the refilled list and marks this component's jobs
    // changed; cancelling reselects the remembered row.
    if (dialog.exec() == QDialog::Accepted) {
        result.changed = Data::Jobs;
        result.component = *selectedNumber;
        result.select.kind = Select::LastRow;
    } else {
        result.select.kind = Select::RememberedRow;
    }
    return result;
}

ui::CommandResult editJob(QWidget* parent, TDataForm& data,
                          const std::optional<QString>& selectedNumber, std::optional<qint64> jobId,
                          bool fromDoubleClick) {
    if (!selectedNumber) {
        ui::information(parent, QStringLiteral("Please select the component on the left side of "
                                               "the user interface to edit jobs for."));
        return {};
    }
    if (!jobId) {
        if (!fromDoubleClick)
            ui::information(parent, QStringLiteral("Please select a job to edit!"));
        return {};
    }
    const Result<Counter> counter = counterOf(data, *selectedNumber);
    if (!counter) {
        ui::failure(parent, kCounterNotRead, counter.status());
        return {};
    }
    TEditJobFrm dialog(data, *selectedNumber, counter->id, counter->hours, jobId, parent);
    ui::CommandResult result;
    result.rows = Data::Jobs;
    result.focusList = true;
    result.select.kind = Select::RememberedRow;
    if (dialog.exec() == QDialog::Accepted) {
        // A saved edit marks the history changed as well as the jobs; a cancelled one leaves
        // changed unset but still asks for the remembered row.
        result.changed = Data::History | Data::Jobs;
        result.component = *selectedNumber;
    }
    return result;
}

ui::CommandResult deleteJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId) {
    if (!jobId) {
        ui::information(parent, QStringLiteral("Please select a job to delete!"));
        return {};
    }
    ui::CommandResult result;
    result.rows = Data::Jobs;
    // Signed history is kept, and with it the job it belongs to: say so instead of asking.
    const Result<bool> signedEntries = history::jobHasSignedEntries(data.db(), *jobId);
    // A failed read returns the result with rows set but with nothing changed or selected.
    if (!signedEntries.ok()) {
        ui::failure(parent, QStringLiteral("The job could not be read."), signedEntries.status());
        return result;
    }
    if (*signedEntries) {
        ui::information(parent, QLatin1String(schema::kSignedJobKept));
        result.focusList = true;
        return result;
    }
    if (!ui::question(parent, QStringLiteral("Deleting this job will have affects on history "
                                             "assosiated with the job! Are you sure you want to "
                                             "delete this job?"))) {
        result.focusList = true;
        return result;
    }
    if (Status status = jobs::remove(data.db(), *jobId); !status) {
        ui::failure(parent, QStringLiteral("The job could not be deleted."), status);
        return result;
    }
    // Success removes the selected row from the list instead of marking the jobs changed, and
    // leaves focusList false.
    result.select.kind = Select::RemoveSelectedRow;
    return result;
}

ui::CommandResult signOutJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId) {
    if (!jobId) {
        ui::information(parent, QStringLiteral("Please select a job to sign out!"));
        return {};
    }
    ui::CommandResult result;
    result.rows = Data::Jobs;
    result.focusList = true;
    result.select.kind = Select::RememberedRow;
    // The sign-out dialog opens only for a job that still exists; an accepted sign-out marks both
    // the history and the jobs changed.
    if (const std::optional<Job> job = reread(parent, data, *jobId, result)) {
        TNyHistorikkFKomp dialog(data, *job, parent);
        if (dialog.exec() == QDialog::Accepted)
            result.changed = Data::History | Data::Jobs;
    }
    return result;
}

// jobId has no precondition here; the result carries a change only when the job was deleted since
// its list was filled.
ui::CommandResult showJobInfo(QWidget* parent, TDataForm& data, qint64 jobId) {
    ui::CommandResult result;
    if (const std::optional<Job> job = reread(parent, data, jobId, result)) {
        TJobInfoFrm view(*job, parent);
        view.exec();
    }
    return result;
}

} // namespace jobs
