/*
 * Runs the commands for today's expired jobs, jobs due soon and the expired search. Each command
 * reads its jobs and reports a read failure or an empty result with a message. Otherwise it shows
 * the results window modally. Only a path that showed results returns History and Jobs as changed;
 * every message-only path returns an empty CommandResult.
 */
#include "search/SearchCommands.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "planning/JobPlans.h"
#include "search/ExpiredJobs.h"
#include "search/ExpiredSearchCheck.h"
#include "search/TForfalltFrm.h"
#include "search/TSoekResFrm.h"
#include "ui/MessageBox.h"

namespace search {

namespace {

// Jobs may have been signed out in the results window.
ui::CommandResult historyAndJobsChanged() {
    ui::CommandResult result;
    // Both kinds of data are flagged, since signing a job out in the results window can change the
    // job and add a history row.
    result.changed = ui::Data::History | ui::Data::Jobs;
    return result;
}

} // namespace

ui::CommandResult openTodaysExpiredJobs(QWidget* parent, TDataForm& data) {
    const Result<JobList> rows = RunTodaysExpiredQuery(data.db(), dates::today());
    if (!rows) {
        ui::failure(parent, QStringLiteral("The expired jobs could not be read."), rows.status());
        return {};
    }
    if (rows->isEmpty()) {
        ui::information(parent, kNoExpiredJobsToday);
        return {};
    }
    {
        // The window lives in its own block, so it is destroyed before the changed result is
        // returned.
        TSoekResFrm results(data, parent);
        results.FillFromQuery(*rows);
        results.exec();
    }
    return historyAndJobsChanged();
}

ui::CommandResult openJobsDueSoon(QWidget* parent, TDataForm& data) {
    const Result<QList<planning::PlannedJob>> jobs =
        planning::jobsDueSoon(data.db(), dates::today(), data.planSettings());
    if (!jobs) {
        ui::failure(parent, QStringLiteral("The jobs due soon could not be read."), jobs.status());
        return {};
    }
    if (jobs->isEmpty()) {
        ui::information(parent, QStringLiteral("No jobs due soon!"));
        return {};
    }
    {
        TSoekResFrm results(data, parent);
        results.showAsDueSoonList();
        // Only the fill source differs from today's expired list: planned jobs here, rows from a
        // query there.
        results.FillFromPlans(*jobs);
        results.exec();
    }
    return historyAndJobsChanged();
}

ui::CommandResult openExpiredSearch(QWidget* parent, TDataForm& data) {
    TForfalltFrm dialog(data, parent);
    dialog.exec();
    // Whether results were shown is read from the dialog itself, because closing the search
    // without results changes nothing.
    return dialog.resultsShown() ? historyAndJobsChanged() : ui::CommandResult();
}

} // namespace search
