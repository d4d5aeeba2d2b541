// The job-orders report of 30,000 jobs laid out and written as a PDF, against writing the
// same texts at the same positions with a bare QPainter on a QPdfWriter.
#include "reports/PagePainter.h"
#include "reports/PdfOutput.h"
#include "reports/ReportFonts.h"
#include "reports/TJobbordreRprt.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// This many rows are built for each report; the same rows feed both benchmarks.
constexpr int kJobs = 30000;

// The rows are deterministic. Every third row (i % 3 == 0) gets a numeric fifth field 1000 + i,
// "500" in the sixth and empty ninth and tenth fields; the others get "0", "0", a date and "6".
// Every fourth row gets the two-line text. For example, i = 3 gives "104.4.4".
std::vector<JobOrderRow> jobRows() {
    std::vector<JobOrderRow> rows;
    rows.reserve(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        const bool hours = i % 3 == 0;
        rows.push_back(
            {QStringLiteral("%1.%2.%3").arg(101 + i % 80).arg(i % 7 + 1).arg(i % 5 + 1),
             QStringLiteral("Component %1").arg(i % 900), QStringLiteral("Kon"),
             QStringLiteral("M"), hours ? QString::number(1000 + i) : QStringLiteral("0"),
             hours ? QStringLiteral("500") : QStringLiteral("0"), QStringLiteral("Job %1").arg(i),
             i % 4 == 0 ? QStringLiteral("Check the clearances.\nRecord readings in "
                                         "the log and report anything unusual to "
                                         "the chief engineer.")
                        : QStringLiteral("Follow the maker's instructions."),
             hours ? QString() : QStringLiteral("01.03.2026"),
             hours ? QString() : QStringLiteral("6"), QStringLiteral("Mnds")});
    }
    return rows;
}

// On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the process's
// peak so far, not the peak of one benchmark alone.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_JobOrdersReportToPdf(benchmark::State& state) {
    // The rows are built before the timed loop, so only layout and PDF writing are measured.
    const std::vector<JobOrderRow> rows = jobRows();
    QTemporaryDir dir;
    std::size_t pages = 0;
    for (auto _ : state) {
        const report::Document document =
            TJobbordreRprt(rows, QStringLiteral("15.03.2026")).layOut();
        if (!report::writePdf(document, dir.filePath("jobs.pdf")))
            state.SkipWithError("the PDF was not written");
        // This page count comes from the last iteration's layout.
        pages = document.pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["peak_MB"] = peakMegabytes();
}

// The same texts, fonts and positions, drawn straight from a flat list: what writing the
// PDF costs without the report engine.
void BM_BarePainterToPdf(benchmark::State& state) {
    // Each text is reduced to its page, position, font role and string, so the timed loop does no
    // layout work.
    struct Placed {
        int page;
        QPointF at;
        report::FontRole font;
        QString text;
    };
    std::vector<Placed> placed;
    int pageCount = 0;
    {
        const report::Document document =
            TJobbordreRprt(jobRows(), QStringLiteral("15.03.2026")).layOut();
        pageCount = int(document.pages.size());
        for (int page = 0; page < pageCount; ++page)
            for (const report::TextItem& text : document.pages[std::size_t(page)].texts)
                placed.push_back(
                    {page, QPointF(text.x * 100.0, text.baseline * 100.0), text.font, text.text});
    }
    // There is one font per role value from 0 through Footer, indexed by int(role) in the loop
    // below.
    std::vector<QFont> fonts;
    for (int role = 0; role <= int(report::FontRole::Footer); ++role)
        fonts.push_back(report::fontFor(report::FontRole(role)));
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new writer is created each iteration and overwrites the same file, so writer setup is
        // part of the timed cost.
        QPdfWriter writer(dir.filePath("bare.pdf"));
        writer.setResolution(1200);
        report::prepareSheet(writer);
        QPainter painter(&writer);
        const double scale = writer.logicalDpiX() / 2540.0;
        painter.scale(scale, scale);
        int page = 0;
        // Starting at -1 forces setFont on the first text. After that, the font changes only when
        // the role changes.
        int font = -1;
        for (const Placed& text : placed) {
            // Texts were pushed in page order, so a change of page always means moving to the next
            // page.
            if (text.page != page) {
                writer.newPage();
                page = text.page;
            }
            if (int(text.font) != font) {
                font = int(text.font);
                painter.setFont(fonts[std::size_t(font)]);
            }
            painter.drawText(text.at, text.text);
        }
        // Ending the painter finishes the PDF inside the timed loop.
        painter.end();
    }
    state.counters["pages"] = pageCount;
    state.counters["texts"] = double(placed.size());
}

// Three fixed iterations cap the run time of both PDF benchmarks.
BENCHMARK(BM_BarePainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JobOrdersReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
