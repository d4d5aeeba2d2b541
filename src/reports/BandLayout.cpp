#include "reports/BandLayout.h"

namespace report {

namespace {

constexpr double kBodyTop = kMargin;
constexpr double kBodyBottom = kPaperHeight - kMargin;
constexpr int kProgressStep = 500;

class PageFlow {
public:
    PageFlow(const ReportDefinition& report, Document& document)
        : m_report(report), m_document(document) {
        if (m_report.pageFooter)
            m_footerHeight = m_report.pageFooter(1).height();
    }

    void startPage() {
        closePage();
        m_document.pages.emplace_back();
        m_y = kBodyTop;
        if (m_report.pageHeader)
            put(m_report.pageHeader());
        if (m_document.pages.size() == 1 && m_report.titleBand)
            put(m_report.titleBand());
        if (m_report.columnHeader)
            put(m_report.columnHeader());
        m_fresh = true;
    }

    // Starts a new page unless `height` still fits on this one.
    void ensureRoom(double height) {
        if (!m_fresh && m_y + height > bottom())
            startPage();
    }

    void place(const Band& band) {
        const double height = band.height();
        ensureRoom(height);
        if (m_y + height <= bottom() + 1e-6 || !band.hasMemo()) {
            put(band);
            m_fresh = false;
            return;
        }
        // Taller than the room left on a fresh page: cut between memo lines.
        double from = 0;
        while (from < height - 1e-6) {
            double to = band.breakBefore(from, from + bottom() - m_y);
            if (to <= from) // not even one line fits: let it run over
                to = band.breakBefore(from, height);
            if (to <= from || from + bottom() - m_y >= height)
                to = height;
            band.placeOn(page(), m_y, from, to);
            m_y += to - from;
            m_fresh = false;
            from = to;
            if (from < height - 1e-6)
                startPage();
        }
    }

    void closePage() {
        if (m_document.pages.empty() || m_closed == m_document.pages.size())
            return;
        m_closed = m_document.pages.size();
        if (m_report.pageFooter)
            m_report.pageFooter(int(m_document.pages.size()))
                .placeOn(page(), kBodyBottom - m_footerHeight, 0, m_footerHeight);
    }

private:
    Page& page() { return m_document.pages.back(); }
    double bottom() const { return kBodyBottom - m_footerHeight; }
    void put(const Band& band) {
        band.placeOn(page(), m_y, 0, band.height());
        m_y += band.height();
    }

    const ReportDefinition& m_report;
    Document& m_document;
    double m_footerHeight = 0;
    double m_y = kBodyTop;
    bool m_fresh = true;
    std::size_t m_closed = 0;
};

} // namespace

Document layOut(const ReportDefinition& report, int rowCount, const Progress& progress) {
    Document document;
    document.title = report.title;
    if (rowCount == 0 && !report.printIfEmpty)
        return document;
    PageFlow flow(report, document);
    flow.startPage();
    QString group;
    for (int row = 0; row < rowCount; ++row) {
        if (progress && row % kProgressStep == 0)
            progress(row, rowCount);
        const Band detail = report.detail(row);
        if (report.groupKey && report.groupHeader) {
            const QString key = report.groupKey(row);
            if (row == 0 || key != group) {
                group = key;
                const Band header = report.groupHeader(row);
                // A group header never stands alone at the foot of a page.
                flow.ensureRoom(header.height() + detail.height());
                flow.place(header);
            }
        }
        flow.place(detail);
        if (report.child)
            flow.place(report.child(row));
        if (report.subDetail) {
            const int count = report.subDetailCount ? report.subDetailCount(row) : 0;
            for (int index = 0; index < count; ++index)
                flow.place(report.subDetail(row, index));
        }
    }
    flow.closePage();
    if (progress)
        progress(rowCount, rowCount);
    return document;
}

} // namespace report
