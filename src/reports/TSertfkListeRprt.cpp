/*
 * Lays out the certificate component list. Each row gets a detail band with the component number
 * and name between rules, then one sub-detail band per certificate job, or a single band when the
 * row has no jobs. hasCertificate, judged on the first job, picks both band heights and whether
 * the sub bands carry the label row and the "Certificate" heading or the "no certificate jobs"
 * text. The date, authority and issued boxes are centred under their headings through
 * widthCentredUnder.
 */
#include "reports/TSertfkListeRprt.h"

#include "reports/ReportFonts.h"
#include "reports/TemplateParts.h"

#include <algorithm>

using namespace report;

namespace {

// The first job of a sub component decides its heading and the heights of its bands.
bool hasCertificate(const CertificateRow& row) {
    // A sub component with no jobs, or whose first job has an empty name, counts as having no
    // certificate.
    return !row.jobs.empty() && !row.jobs.front().name.isEmpty();
}

} // namespace

Document TSertfkListeRprt::layOut(const Progress& progress) const {
    const QString dateExpire = QStringLiteral("Date expire");
    const QString authority = QStringLiteral("Authoraty");
    const QString issued = QStringLiteral("Issued (date)");
    const double dueWidth = widthCentredUnder(7, 6, dateExpire);
    const double authorityWidth = widthCentredUnder(58, 59, authority);
    const double issuedWidth = widthCentredUnder(87, 84, issued);

    ReportDefinition report;
    report.title = QStringLiteral("Certificate Component List");
    report.titleBand = [] { return centredTitle(QStringLiteral("Certificate Component List")); };
    report.detail = [this](int row) {
        const CertificateRow& r = this->row(row);
        // The taller band is used when a certificate follows; 16.5 goes with the shorter sub band.
        return std::move(Band(hasCertificate(r) ? 20.8 : 16.5)
                             .line(0, 1, kBodyWidth, 1, LineStyle::DashDotDot)
                             .text(6, 2.5, QStringLiteral("Component"), FontRole::Heading)
                             .boxed(6, 7.5, 39, r.number)
                             .boxed(46, 7.5, kBodyWidth - 46, r.name)
                             .line(0, 12.5, kBodyWidth, 12.5, LineStyle::Dotted));
    };
    report.subDetailCount = [this](int row) {
        // At least one sub band, so a sub component without jobs still prints its "No certificate"
        // line.
        return std::max(1, int(this->row(row).jobs.size()));
    };
    report.subDetail = [=, this](int row, int index) {
        const CertificateRow& r = this->row(row);
        // With no jobs the index is 0 and an empty job fills the band, so its value boxes print
        // empty.
        const CertificateJob job = r.jobs.empty() ? CertificateJob{} : r.jobs[std::size_t(index)];
        const bool certificate = hasCertificate(r);
        const QString heading =
            certificate ? QStringLiteral("Certificate")
                        : QStringLiteral("No certificate jobs registered on this subcomponent.");
        Band band(certificate ? 21.2 : 13.2);
        double top = 1;
        if (certificate) {
            band.text(6, top, dateExpire, FontRole::Heading)
                .text(33, top, QStringLiteral("Interval"), FontRole::Heading)
                .text(59, top, authority, FontRole::Heading)
                .text(84, top, issued, FontRole::Heading);
            // The label row moves the values down: values at 5.5 and the name row at 10.5 with
            // labels, at 1 and 6 without.
            top += 4.5;
        }
        band.aligned(7, top, dueWidth, job.dueDate)
            .aligned(26, top, 11, job.intervalCount, FontRole::Body, Align::Right)
            .boxed(38, top, 19, job.intervalUnit)
            .boxed(58, top, authorityWidth, job.authority, FontRole::Body, Align::Centre)
            .aligned(87, top, issuedWidth, job.issued);
        top += 5;
        // The job name starts 3 after the heading text and never left of 30; a heading 20 wide
        // gives 6 + 20 + 3 = 29, so the name starts at 30.
        const double nameX =
            std::max(30.0, 6 + TextMetrics::instance().width(heading, FontRole::Heading) + 3);
        band.text(6, top, heading, FontRole::Heading)
            .boxed(nameX, top, kBodyWidth - nameX, job.name);
        return band;
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}
