/*
 * Lays out the job-orders report as bands that report::layOut places on pages. Each job row gives
 * a detail band with its component, job type, department, due and interval hours, name and
 * description, then a child band with the due date, date interval and ruled blanks for completion
 * date, running hours and signature. Both bands read the same JobOrderRow through row(), and each
 * decides on its own whether the job is hour based, so their notes always agree. A page header
 * with a rule and a footer with page number and print date repeat on every page.
 */
#include "reports/TJobbordreRprt.h"

#include "reports/TemplateParts.h"

using namespace report;

namespace {

// Rows of the job block, as the tops of their texts.
constexpr double kNumberLabels = 1;
// Each value row sits 4.2 below its label row: labels at 1 and 10, values at 5.2 and 14.2.
constexpr double kNumberValues = 5.2;
constexpr double kTypeLabels = 10;
constexpr double kTypeValues = 14.2;
// The name and description rows hold label and value on one line: the label at the left, the value
// box from kValueColumn.
constexpr double kNameRow = 19.5;
constexpr double kDescriptionRow = 24.5;
constexpr double kLeftColumn = 2;
constexpr double kValueColumn = 29;
constexpr double kHoursColumn = 58;
// Between a column's fields and the next column.
constexpr double kGap = 1;
// 29 - 1 - 2 = 26, so the left boxes end one gap before the value column begins.
constexpr double kLeftWidth = kValueColumn - kGap - kLeftColumn;

} // namespace

Document TJobbordreRprt::layOut(const Progress& progress) const {
    const QString hoursHeading = QStringLiteral("Running hours intrv.");
    // The interval box starts at 90 but is centred under the heading at 86; if the heading
    // measured 30 wide, its centre is 101 and the box is 2 × (101 - 90) = 22 wide.
    const double intervalWidth = widthCentredUnder(90, 86, hoursHeading);
    // The labels are made once, so every block shares their text.
    const QString componentNo = QStringLiteral("Component No.");
    const QString componentName = QStringLiteral("Component name");
    const QString jobType = QStringLiteral("Job type");
    const QString departement = QStringLiteral("Departement");
    const QString expiredHours = QStringLiteral("Expired r.hours");
    const QString jobName = QStringLiteral("Job name");
    const QString jobDescription = QStringLiteral("Job description");
    const QString noHours = QStringLiteral("Does not use running hours");
    const QString hourBased = QStringLiteral("Running hour based");
    const QString dateExpires = QStringLiteral("Date expires");
    const QString dateInterval = QStringLiteral("Date Interval");
    const QString dateCompleted = QStringLiteral("Date completed:");
    const QString hoursCompleted = QStringLiteral("Running hours completed at:");
    const QString signature = QStringLiteral("Signature:");

    ReportDefinition report;
    report.title = QStringLiteral("Joborders");
    report.printIfEmpty = true;
    report.pageHeader = [] {
        return std::move(Band(12).text(83, 2, QStringLiteral("Joborders"), FontRole::Title));
    };
    report.columnHeader = [] { return std::move(Band(2).line(0, 1, kBodyWidth, 1)); };
    // The lambda captures the label strings by reference, which holds only because report::layOut
    // below uses it before this function returns.
    report.detail = [&](int row) {
        const JobOrderRow& r = this->row(row);
        // A due-hours text of "0" (after trimming) prints as "x", so such a job counts as not hour
        // based; "250" stays as it is and marks the job hour based.
        const bool hourBasedJob = xForZero(r.dueHours) != QLatin1String("x");
        // The band reaches five units below the top of the description, giving room for one line
        // of it.
        Band band(kDescriptionRow + 5);
        band.text(2, kNumberLabels, componentNo, FontRole::Heading)
            .text(kValueColumn, kNumberLabels, componentName, FontRole::Heading)
            .boxed(kLeftColumn, kNumberValues, kLeftWidth, r.component)
            .boxed(kValueColumn, kNumberValues, kBodyWidth - kValueColumn, r.componentName)
            .text(2, kTypeLabels, jobType, FontRole::Heading)
            .text(kValueColumn, kTypeLabels, departement, FontRole::Heading)
            .text(kHoursColumn, kTypeLabels, expiredHours, FontRole::Heading)
            .text(86, kTypeLabels, hoursHeading, FontRole::Heading)
            .boxed(kLeftColumn, kTypeValues, kLeftWidth, r.jobType)
            .boxed(kValueColumn, kTypeValues, kHoursColumn - kGap - kValueColumn, r.department)
            .aligned(59, kTypeValues, 6, xForZero(r.dueHours))
            .aligned(90, kTypeValues, intervalWidth, xForZero(r.intervalHours))
            .text(2, kNameRow, jobName, FontRole::Heading)
            .boxed(kValueColumn, kNameRow, kBodyWidth - kValueColumn, r.name)
            .text(2, kDescriptionRow, jobDescription, FontRole::Heading)
            .boxed(kValueColumn, kDescriptionRow, kBodyWidth - kValueColumn, r.description);
        // Jobs without running hours get a note just below their "x" in the expired hours column.
        if (!hourBasedJob)
            band.text(64, kTypeValues + 0.8, noHours, FontRole::Note);
        return band;
    };
    // A second band for the same row; it repeats the hour-based test so its note is the opposite
    // case of the detail band's note.
    report.child = [&](int row) {
        const JobOrderRow& r = this->row(row);
        const bool hourBasedJob = xForZero(r.dueHours) != QLatin1String("x");
        Band band(13.5);
        band.text(2, 1, dateExpires, FontRole::Heading)
            .text(31, 1, dateInterval, FontRole::Heading)
            .text(58, 1, dateCompleted, FontRole::Heading)
            .text(101, 1, hoursCompleted, FontRole::Heading)
            .text(160, 1, signature, FontRole::Heading)
            .text(2, 5.2, r.dueDate)
            .aligned(23, 5.2, 17, r.intervalCount, FontRole::Body, Align::Right)
            .boxed(41, 5.2, 56 - kGap - 41, r.intervalUnit)
            .line(56, 10.5, 96, 10.5)
            .line(106, 10.5, 150, 10.5)
            .line(156, 10.5, 188, 10.5)
            .line(0, 13, kBodyWidth, 13);
        // Only hour-based jobs carry this note, the inverse of the detail band's condition.
        if (hourBasedJob)
            band.text(13, 6, hourBased, FontRole::Note);
        return band;
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}
