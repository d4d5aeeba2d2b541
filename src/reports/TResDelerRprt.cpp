/*
 * Lays out the spare parts list: a centred title and a column header with a dotted rule on every
 * page, then one detail line per part. Each line shows serial number, type, name and supplier in
 * boxes and prints an "x" under the critical heading when the part is critical. The footer uses
 * the "Page: " label.
 */
#include "reports/TResDelerRprt.h"

#include "reports/TemplateParts.h"

using namespace report;

Document TResDelerRprt::layOut(const Progress& progress) const {
    ReportDefinition report;
    report.title = QStringLiteral("Spare parts");
    report.printIfEmpty = true;
    report.pageHeader = [] { return centredTitle(QStringLiteral("Spare parts")); };
    report.columnHeader = [] {
        return std::move(
            Band(7)
                .text(2, 1, QStringLiteral("Serial Nr"), FontRole::Heading)
                .text(21, 1, QStringLiteral("Type"), FontRole::Heading)
                .text(49, 1, QStringLiteral("Name"), FontRole::Heading)
                .text(108, 1, QStringLiteral("Supplier"), FontRole::Heading)
                .text(146, 1, QStringLiteral("Critical for safety onboard"), FontRole::Heading)
                .line(0, 6, kBodyWidth, 6, LineStyle::Dotted));
    };
    report.detail = [this](int row) {
        const SparePartRow& r = this->row(row);
        const double height = 5.5;
        return std::move(Band(height)
                             .boxed(2, 1, 18, r.serialNr)
                             .boxed(21, 1, 27, r.type)
                             .boxed(49, 1, 58, r.name)
                             .boxed(108, 1, 37, r.supplier)
                             .text(159, 1, r.critical ? QStringLiteral("x") : QStringLiteral(" "))
                             .line(0, height, kBodyWidth, height, LineStyle::Dotted));
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Tight);
    };
    return report::layOut(report, rowCount(), progress);
}
