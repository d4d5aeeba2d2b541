/*
 * Lays out the supplier list: one framed heading in the title band, then one detail line per
 * supplier with name, address, telephone, fax and e-mail boxes. The title band prints the heading
 * row inside a frame under the centred title, so the column names appear only once. A long e-mail
 * is printed in the smaller Footer role.
 */
#include "reports/TLeverandFrmRpt.h"

#include "reports/ReportFonts.h"
#include "reports/TemplateParts.h"

using namespace report;

namespace {

// The e-mail column is narrow: a long address steps down a size before it wraps.
FontRole emailFont(const QString& email) {
    // The width is measured in the Body role and compared with the e-mail box, which runs from 161
    // to the right edge of the body.
    return TextMetrics::instance().width(email, FontRole::Body) > kBodyWidth - 161
               ? FontRole::Footer
               : FontRole::Body;
}

} // namespace

Document TLeverandFrmRpt::layOut(const Progress& progress) const {
    ReportDefinition report;
    report.title = QStringLiteral("Supplier list");
    report.printIfEmpty = true;
    // The framed heading belongs to the title, so it prints once, at the start.
    report.titleBand = [] {
        // A height of 22 leaves room under the title for the frame from 13 to 20.
        Band band = centredTitle(QStringLiteral("Supplier list"), 22);
        band.frame(0, 13, kBodyWidth, 7)
            .text(6, 14.5, QStringLiteral("Supplier name"), FontRole::Heading)
            .text(47, 14.5, QStringLiteral("Address"), FontRole::Heading)
            .text(100, 14.5, QStringLiteral("Telephone"), FontRole::Heading)
            .text(136, 14.5, QStringLiteral("Fax"), FontRole::Heading)
            .text(161, 14.5, QStringLiteral("Email"), FontRole::Heading);
        return band;
    };
    report.detail = [this](int row) {
        const SupplierRow& r = this->row(row);
        return std::move(Band(kRowHeight)
                             .boxed(6, 1, 40, r.name)
                             .boxed(47, 1, 52, r.address)
                             .boxed(100, 1, 35, r.telephone)
                             .boxed(136, 1, 24, r.fax)
                             .boxed(161, 1, kBodyWidth - 161, r.email, emailFont(r.email)));
    };
    return report::layOut(report, rowCount(), progress);
}
