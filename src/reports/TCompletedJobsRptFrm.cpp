/*
 * Lays out the completed-jobs report: a centred title, one column-heading row, a group per
 * component showing its number and name, one detail band per history row, and a footer with the
 * page number and the print date. The bands read their rows through this template, and
 * report::layOut receives only the row count.
 */
#include "reports/TCompletedJobsRptFrm.h"

#include "data/CaseFold.h"
#include "reports/TemplateParts.h"

using namespace report;

Document TCompletedJobsRptFrm::layOut(const Progress& progress) const {
    ReportDefinition report;
    report.title = QStringLiteral("Completed jobs (history)");
    report.titleBand = [] { return centredTitle(QStringLiteral("Completed jobs (history)")); };
    report.columnHeader = [] {
        return std::move(Band(7)
                             .text(9, 1, QStringLiteral("Completed by"), FontRole::Heading)
                             .text(46, 1, QStringLiteral("Description"), FontRole::Heading)
                             .text(133, 1, QStringLiteral("Date completed"), FontRole::Heading)
                             .line(0, 6, kBodyWidth, 6, LineStyle::DashDotDot));
    };
    // "112.a" and "112.A" are one component, as everywhere in the program.
    report.groupKey = [this](int row) { return foldCase(this->row(row).component); };
    report.groupHeader = [this](int row) {
        const HistoryRow& r = this->row(row);
        return std::move(Band(7)
                             .boxed(6, 2, 27, r.component, FontRole::GroupHeading)
                             .boxed(34, 2, kBodyWidth - 34, r.componentName, FontRole::Heading));
    };
    report.detail = [this](int row) {
        const HistoryRow& r = this->row(row);
        // The dotted line at x 41 sits between the first field, which ends at 9 + 31 = 40, and the
        // second, which starts at 44; the line at 123 is the description box's right edge, 44 +
        // 79.
        const double height = 5.5;
        // The fields grow downwards; the column lines and the rule below follow them.
        return std::move(Band(height)
                             .boxed(9, 1, 31, r.doneBy)
                             .boxed(44, 1, 79, r.description, FontRole::Body, Align::Centre)
                             .boxed(133, 1, kBodyWidth - 133, r.date)
                             .line(41, 0, 41, height, LineStyle::Dotted)
                             .line(123, 0, 123, height, LineStyle::Dotted)
                             .line(0, height, kBodyWidth, height, LineStyle::Dotted));
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Tight);
    };
    return report::layOut(report, rowCount(), progress);
}
