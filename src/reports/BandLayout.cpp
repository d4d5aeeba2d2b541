/*
 * Flows a report's bands down A4 pages. layOut walks the rows and hands each band to PageFlow,
 * which keeps the current page, the next free y and whether body bands are on it yet. startPage
 * closes the previous page with its footer and repeats the header bands; place puts a band whole
 * or cuts a too-tall one across pages. closePage must run once more after the last row so the
 * final page gets its footer.
 */
#include "reports/BandLayout.h"

#include <optional>

namespace report {

namespace {

constexpr double kBodyTop = kMargin;
constexpr double kBodyBottom = kPaperHeight - kMargin;
constexpr int kRowsPerProgress = 500;

class PageFlow {
public:
    PageFlow(const ReportDefinition& report, Document& document)
        : m_report(report), m_document(document) {
        // The footer room is measured once, from page 1's footer, and reserved on every page.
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
        // ensureRoom measures a page's capacity from here, below the repeated headers, not from
        // the sheet's top.
        m_bodyStart = m_y;
        m_fresh = true;
    }

    // Starts a new page unless `height` still fits on this one; what is taller than a
    // page starts where it is.
    void ensureRoom(double height) {
        // A fresh page never moves on, and a band taller than an empty page's body stays where it
        // is, since a new page would not hold it either.
        if (!m_fresh && m_y + height > bottom() && height <= bottom() - m_bodyStart)
            startPage();
    }

    void place(const Band& band) {
        const double height = band.height();
        ensureRoom(height);
        // A band that fits, or has no wrapped field to cut, is put whole; an uncuttable one may
        // run into the footer.
        if (m_y + height <= bottom() + 1e-6 || !band.canBreak()) {
            put(band);
            m_fresh = false;
            return;
        }
        // Taller than a page: fill this one and cut between the lines of its fields.
        double from = 0;
        while (from < height - 1e-6) {
            const double room = bottom() - m_y;
            // The rest is taken if it fits, otherwise the highest allowed cut in the room: height
            // 400 with 250 left cuts at or above 250, and a new page takes the rest.
            double to = from + room >= height - 1e-6 ? height : band.breakBefore(from, from + room);
            // No cut fits on a partly filled page, so the same slice is tried on a new page.
            if (to <= from && !m_fresh) {
                startPage();
                continue;
            }
            if (to <= from) // not one line fits on an empty page: let it run over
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
        // Recording the closed page count keeps a second call for the same page from adding a
        // second footer.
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
    double m_bodyStart = kBodyTop;
    bool m_fresh = true;
    std::size_t m_closed = 0;
};

} // namespace

Document layOut(const ReportDefinition& report, int rowCount, const Progress& progress) {
    Document document;
    document.title = report.title;
    // An empty report without printIfEmpty has no pages at all.
    if (rowCount == 0 && !report.printIfEmpty)
        return document;
    PageFlow flow(report, document);
    flow.startPage();
    QString group;
    for (int row = 0; row < rowCount; ++row) {
        if (progress && row % kRowsPerProgress == 0)
            progress(row, rowCount, {});
        const Band detail = report.detail(row);
        const std::optional<Band> child =
            report.child ? std::optional<Band>(report.child(row)) : std::nullopt;
        const int subDetails =
            report.subDetail && report.subDetailCount ? report.subDetailCount(row) : 0;
        const std::optional<Band> firstSubDetail =
            subDetails > 0 ? std::optional<Band>(report.subDetail(row, 0)) : std::nullopt;
        // A row keeps its child band and its first sub-detail, and a group header its first
        // row, on one page: no heading is left alone at the foot of a page.
        const double keep = detail.height() + (child ? child->height() : 0) +
                            (firstSubDetail ? firstSubDetail->height() : 0);
        if (report.groupKey && report.groupHeader) {
            const QString key = report.groupKey(row);
            // The first row always opens a group, even when its key equals the initial empty
            // group.
            if (row == 0 || key != group) {
                group = key;
                const Band header = report.groupHeader(row);
                // The header is kept together with its first row's block.
                flow.ensureRoom(header.height() + keep);
                flow.place(header);
            }
        }
        flow.ensureRoom(keep);
        flow.place(detail);
        if (child)
            flow.place(*child);
        if (firstSubDetail)
            flow.place(*firstSubDetail);
        for (int index = 1; index < subDetails; ++index)
            flow.place(report.subDetail(row, index));
    }
    flow.closePage();
    if (progress)
        progress(rowCount, rowCount, {});
    return document;
}

} // namespace report
