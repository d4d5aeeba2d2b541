/*
 * Lays out the component list, grouped by main component number. The group key and the group
 * header both read mainNr from the row, and the header shows that number with the main name. Each
 * detail row prints the sub component number and name and an "x" when it is critical, with dotted
 * rules between its columns and under it. The column header repeats the headings above a
 * dash-dot-dot rule.
 */
#include "reports/TKompRprt.h"

#include "reports/TemplateParts.h"

using namespace report;

Document TKompRprt::layOut(const Progress& progress) const {
    const QString criticalHeading = QStringLiteral("Critical (for safety on board)");
    // The critical box starts at 149 and is centred under the long heading at 130, whose centre
    // lies to the right of 149.
    const double criticalWidth = widthCentredUnder(149, 130, criticalHeading);
    ReportDefinition report;
    report.title = QStringLiteral("Component List");
    report.titleBand = [] {
        return std::move(Band(12).text(77, 2, QStringLiteral("Component List"), FontRole::Title));
    };
    // Captured by copy, so the lambda keeps its own copy of the heading once layOut returns.
    report.columnHeader = [=] {
        return std::move(Band(7)
                             .text(6, 1, QStringLiteral("Component Nr"), FontRole::Heading)
                             .text(40, 1, QStringLiteral("Component name"), FontRole::Heading)
                             .text(130, 1, criticalHeading, FontRole::Heading)
                             .line(0, 6, kBodyWidth, 6, LineStyle::DashDotDot));
    };
    report.groupKey = [this](int row) { return this->row(row).mainNr; };
    report.groupHeader = [this](int row) {
        const ComponentListRow& r = this->row(row);
        return std::move(Band(7)
                             .boxed(6, 2, 11, r.mainNr, FontRole::GroupHeading)
                             .boxed(18, 2, kBodyWidth - 18, r.mainName, FontRole::GroupHeading));
    };
    report.detail = [this, criticalWidth](int row) {
        const ComponentListRow& r = this->row(row);
        const double height = 5.5;
        return std::move(
            Band(height)
                .boxed(6, 1, 29, r.number)
                .boxed(40, 1, 82, r.name)
                .aligned(149, 1, criticalWidth, r.critical ? QStringLiteral("x") : QString())
                .line(36, 0, 36, height, LineStyle::Dotted)
                .line(123, 0, 123, height, LineStyle::Dotted)
                .line(0, height, kBodyWidth, height, LineStyle::Dotted));
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}
