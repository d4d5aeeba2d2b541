/*
 * Lays out the postponed jobs as a printable report. buildPostponedReport reads the jobs and gives
 * back either a read failure, a message when no job is postponed, or a laid-out document.
 * PostponedReport::layOut defines the title, column header, detail and footer bands, and
 * report::layOut repeats the detail band once per row.
 */
#include "approval/PostponedReport.h"

#include "reports/TemplateParts.h"

namespace approval {

using namespace report;

namespace {

// Left edges and widths of the columns, in millimetres.
struct Column {
    double x;
    double width;
    const char* heading;
};
// Each column starts 1 mm after the one before it ends: 0 + 18 = 18, and the next starts at 19.
// Reason ends at 133 + 57 = 190 mm. The order here must match the texts array in the detail band,
// because both are indexed by the same i.
constexpr Column kColumns[] = {
    {0, 18, "Comp. nr."}, {19, 35, "Job name"},      {55, 19, "Due before"}, {75, 19, "Due now"},
    {95, 10, "Times"},    {106, 26, "Postponed by"}, {133, 57, "Reason"},
};

} // namespace

Document PostponedReport::layOut(const Progress& progress) const {
    ReportDefinition report;
    report.title = QStringLiteral("Postponed jobs");
    report.titleBand = [] { return centredTitle(QStringLiteral("Postponed jobs"), 14); };
    report.columnHeader = [] {
        Band band(7);
        for (const Column& column : kColumns)
            band.text(column.x, 1, QLatin1String(column.heading), FontRole::Heading);
        // The rule under the headings sits at 6 mm, inside the band's 7 mm height.
        band.line(0, 6, kBodyWidth, 6);
        return band;
    };
    report.detail = [this](int index) {
        const postpone::PostponedJob& job = row(index);
        // "Postponed by" holds who and when on two lines. When there is no name, only the date
        // shows.
        const QString texts[] = {job.component,
                                 job.jobName,
                                 job.dueBefore,
                                 job.dueNow,
                                 QString::number(job.times),
                                 job.who.isEmpty() ? job.when
                                                   : job.who + QLatin1Char('\n') + job.when,
                                 job.reason};
        Band band(kRowHeight);
        for (std::size_t i = 0; i < std::size(kColumns); ++i)
            band.boxed(kColumns[i].x, 1, kColumns[i].width, texts[i]);
        return band;
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}

ReportOutcome buildPostponedReport(const QSqlDatabase& db, const QString& printDate,
                                   const Progress& progress) {
    ReportOutcome outcome;
    const Result<QList<postpone::PostponedJob>> jobs = postpone::postponedJobs(db);
    if (!jobs) {
        outcome.status = jobs.status();
        return outcome;
    }
    // An empty list is not a failure: no document is laid out, and the message is set instead.
    if (jobs->isEmpty()) {
        outcome.emptyMessage = QStringLiteral("No job is postponed.");
        return outcome;
    }
    outcome.document =
        PostponedReport(std::vector<postpone::PostponedJob>(jobs->begin(), jobs->end()), printDate)
            .layOut(progress);
    return outcome;
}

} // namespace approval
