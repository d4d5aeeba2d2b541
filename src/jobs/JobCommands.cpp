#include "jobs/JobCommands.h"

#include "data/TDataForm.h"
#include "jobs/JobStore.h"
#include "jobs/TEditJobFrm.h"
#include "jobs/TJobInfoFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "runhours/TRunningHourFinder.h"
#include "ui/MessageBox.h"

#include <QPushButton>

namespace jobs {

namespace {

using Select = ui::RowSelection::Kind;
using ui::Tab;

QString counterOf(TDataForm& data, const QString& number) {
    return TRunningHourFinder(data.db()).FindCounterNr(number.trimmed()).trimmed();
}

// The job as stored now. A job deleted since its list was filled leaves `result` asking for
// the jobs to be refilled.
std::optional<Job> reread(QWidget* parent, TDataForm& data, qint64 jobId,
                          ui::CommandResult& result) {
    const Result<std::optional<Job>> job = jobs::load(data.db(), jobId);
    if (!job) {
        ui::error(parent, QStringLiteral("The job could not be read.\n%1").arg(job.message()));
        return std::nullopt;
    }
    if (!*job)
        result.refill = {Tab::Jobs};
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
    TEditJobFrm dialog(data, *selectedNumber, counterOf(data, *selectedNumber), std::nullopt,
                       parent);
    dialog.setWindowTitle(QStringLiteral("Add job"));
    dialog.SaveBtn->setText(QStringLiteral("Add"));
    ui::CommandResult result;
    result.focusList = true;
    if (dialog.exec() == QDialog::Accepted) {
        result.refill = {Tab::Jobs};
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
    TEditJobFrm dialog(data, *selectedNumber, counterOf(data, *selectedNumber), jobId, parent);
    ui::CommandResult result;
    result.focusList = true;
    result.select.kind = Select::RememberedRow;
    if (dialog.exec() == QDialog::Accepted) {
        result.refill = {Tab::History, Tab::Jobs};
    }
    return result;
}

ui::CommandResult deleteJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId) {
    if (!jobId) {
        ui::information(parent, QStringLiteral("Please select a job to delete!"));
        return {};
    }
    ui::CommandResult result;
    if (!ui::question(parent, QStringLiteral("Deleting this job will have affects on history "
                                             "assosiated with the job! Are you sure you want to "
                                             "delete this job?"))) {
        result.focusList = true;
        return result;
    }
    if (Status status = jobs::remove(data.db(), *jobId); !status) {
        ui::error(parent,
                  QStringLiteral("The job could not be deleted.\n%1").arg(status.message()));
        return result;
    }
    result.select.kind = Select::RemoveSelectedRow;
    return result;
}

ui::CommandResult signOutJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId) {
    if (!jobId) {
        ui::information(parent, QStringLiteral("Please select a job to sign out!"));
        return {};
    }
    ui::CommandResult result;
    result.focusList = true;
    result.select.kind = Select::RememberedRow;
    if (const std::optional<Job> job = reread(parent, data, *jobId, result)) {
        TNyHistorikkFKomp dialog(data, *job, parent);
        if (dialog.exec() == QDialog::Accepted)
            result.refill = {Tab::History, Tab::Jobs};
    }
    return result;
}

ui::CommandResult showJobInfo(QWidget* parent, TDataForm& data, qint64 jobId) {
    ui::CommandResult result;
    if (const std::optional<Job> job = reread(parent, data, jobId, result)) {
        TJobInfoFrm view(*job, parent);
        view.exec();
    }
    return result;
}

} // namespace jobs
