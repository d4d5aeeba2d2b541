/*
 * Lays out the running-hours main list: a title in the page header, a heading row, then one band
 * per counter with its number, component name and today's hours, and a footer with the page number
 * and the print date.
 */
#include "reports/THovedListRrt.h"

#include "reports/TemplateParts.h"

using namespace report;

Document THovedListRrt::layOut(const Progress& progress) const {
    const QString hoursHeading = QStringLiteral("Running hours today");
    // The width is worked out once and copied into the detail lambda, so every row's hours use the
    // same width; they start at x 159, while the heading starts at 146.
    const double hoursWidth = widthCentredUnder(159, 146, hoursHeading);
    ReportDefinition report;
    report.title = QStringLiteral("Mainlist running hours");
    report.printIfEmpty = true;
    report.pageHeader = [] {
        return std::move(
            Band(12).text(135, 2, QStringLiteral("Mainlist running hours"), FontRole::Title));
    };
    // [=] copies hoursHeading into the lambda, so the lambda holds no reference to this function's
    // local.
    report.columnHeader = [=] {
        return std::move(Band(7)
                             .text(10, 1, QStringLiteral("Component number"), FontRole::Heading)
                             .text(49, 1, QStringLiteral("Component name"), FontRole::Heading)
                             .text(146, 1, hoursHeading, FontRole::Heading)
                             .line(0, 6, kBodyWidth, 6, LineStyle::Dotted));
    };
    report.detail = [this, hoursWidth](int row) {
        const CounterRow& r = this->row(row);
        const double height = 5.5;
        return std::move(Band(height)
                             .boxed(10, 1, 38, r.number)
                             .boxed(49, 1, 96, r.componentName)
                             .aligned(159, 1, hoursWidth, r.hours)
                             .line(0, height, kBodyWidth, height, LineStyle::Dotted));
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}
