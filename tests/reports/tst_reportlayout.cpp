// The report templates laid out on the page model: positions, texts, pagination, groups,
// growing fields and the print rules, without a printer.
#include "PageQueries.h"
#include "TestEnvironment.h"
#include "reports/ReportFonts.h"
#include "reports/TCompletedJobsRptFrm.h"
#include "reports/THovedListRrt.h"
#include "reports/TJobbordreRprt.h"
#include "reports/TKompRprt.h"
#include "reports/TLeverandFrmRpt.h"
#include "reports/TResDelerRprt.h"
#include "reports/TSertfkListeRprt.h"

#include <QTest>
#include <functional>

using report::Document;

namespace {

// The print date passed to every template, which comes back in the footer as "Date : 15.03.2026".
const QString kDate = QStringLiteral("15.03.2026");
// The top of the footer's room, in mm from the top of an A4 sheet: 297 less the 10 mm margin less
// 6 mm, which is 281.
constexpr float kFooterTop = 297 - 10 - 6;

// A date job. Both hour fields are "0", it is due 01.03.2026 with an interval of 6 Mnds, and its
// description is "Use the blue grease.". The component number can be changed so that many such
// jobs can be told apart.
JobOrderRow calendarJob(const QString& component = "601.2") {
    return {component,         "Lube oil pump",        "Kon",        "M", "0",   "0",
            "Grease bearings", "Use the blue grease.", "01.03.2026", "6", "Mnds"};
}

// An hours job: due at 5000 hours with an interval of 500, and with no due date, description or
// interval count.
JobOrderRow hoursJob() {
    return {"601.3", "Main engine", "Ser", "E", "5000", "500", "Overhaul", "", "", "", "Mnds"};
}

// Nothing is printed into the page footer's room or off the sheet.
void checkInsideBody(const Document& document) {
    for (const report::Page& page : document.pages) {
        for (const report::TextItem& text : page.texts) {
            // Every baseline lies between 10 and 287 mm, inside the 10 mm margins of the 297 mm
            // sheet. Only the footer, whose text begins with "Page", may lie at or below 281.
            QVERIFY2(text.baseline > 10 && text.baseline < 287, qPrintable(text.text));
            if (!text.text.startsWith(QLatin1String("Page")))
                QVERIFY2(text.baseline < kFooterTop, qPrintable(text.text));
        }
    }
}

// Longer than any column; lower case without an "x", so no heading or flag is part of it.
const QString kLongWords = QStringLiteral(
    "replace the starboard main engine turbocharger cartridge, wash the compressor wheel with "
    "fresh water, inspect the nozzle ring and the turbine blades, and record every clearance in "
    "the engine log book");
// An address with no blanks. checkWrappedWithin needs at least two pieces, so the address passes
// only if it is broken within the word.
const QString kLongAddress = QStringLiteral("bestilling.reservedeler@nordvik-parts.no");

using Build = std::function<Document(const QString& longText)>;

double rightOf(const report::TextItem& item) {
    // The right edge comes from the same text metrics the layout uses, in mm from the sheet's left
    // edge.
    return item.x + report::TextMetrics::instance().width(item.text, item.font);
}

// No two texts of a page print over each other, and none crosses a rule drawn across it.
void checkNothingOverlaps(const Document& document) {
    const report::TextMetrics& metrics = report::TextMetrics::instance();
    for (const report::Page& page : document.pages) {
        for (const report::TextItem& a : page.texts) {
            for (const report::TextItem& b : page.texts) {
                // No item is compared with itself. Blank texts, such as the blank a false
                // spare-part flag prints, may overlap anything.
                if (&a == &b || a.text.trimmed().isEmpty() || b.text.trimmed().isEmpty())
                    continue;
                // Two texts whose spans share less than 0.1 mm across stand side by side and may
                // share a baseline.
                const bool sideBySide = std::min(rightOf(a), rightOf(b)) - std::max(a.x, b.x) < 0.1;
                const double lineHeight =
                    std::min(metrics.lineHeight(a.font), metrics.lineHeight(b.font));
                QVERIFY2(sideBySide || std::abs(a.baseline - b.baseline) > 0.9 * lineHeight,
                         qPrintable(a.text + " over " + b.text));
            }
        }
    }
}

// `longText` prints whole, in lines that stay within [left, right] (from the margin), and the
// row grows to hold them: no rule runs through them.
void checkWrappedWithin(const Document& document, const QString& longText, double left,
                        double right) {
    // Collects the items whose text is a piece of longText, in the order itemsOf gives them.
    // Single characters are skipped, so a digit or letter printed alone elsewhere on the page is
    // not taken for a piece.
    std::vector<FoundText> parts;
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        for (const report::TextItem* item : itemsOf(document.pages[page]))
            if (item->text.trimmed().size() > 1 && longText.contains(item->text))
                parts.push_back({int(page), item});
    QVERIFY2(parts.size() >= 2, "the text did not wrap");
    QString printed;
    for (const FoundText& part : parts) {
        printed += part.item->text;
        // Every piece lies on the first piece's page, so a wrapped field is never split across
        // pages.
        QCOMPARE(part.page, parts.front().page);
        // left and right count from the 10 mm margin. For the supplier e-mail, 161 to 190, every
        // piece must lie between 171 and 200 mm, with 0.01 mm allowed for rounding.
        QVERIFY2(part.item->x >= 10 + left - 0.01, qPrintable(part.item->text));
        QVERIFY2(rightOf(*part.item) <= 10 + right + 0.01, qPrintable(part.item->text));
    }
    // The pieces joined without blanks must equal the text without blanks, so nothing is lost,
    // repeated or reordered, wherever the breaks fall.
    QCOMPARE(printed.remove(' '), QString(longText).remove(' '));
    const float first = parts.front().item->baseline;
    const float last = parts.back().item->baseline;
    for (const report::LineItem& line : document.pages[std::size_t(parts.front().page)].lines) {
        // A horizontal rule counts as across the text when it overlaps the column by more than 0.1
        // mm. Such a rule must lie above the first piece's baseline or below the last one's.
        const bool across =
            line.y1 == line.y2 &&
            std::min<double>(line.x2, 10 + right) - std::max<double>(line.x1, 10 + left) > 0.1;
        QVERIFY2(!across || line.y1 < first || line.y1 > last, "a rule runs through the text");
    }
    checkNothingOverlaps(document);
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void componentListPositionsAndGroups() {
        // Each row is main number, main name, sub number, sub name and the critical flag. Only the
        // first row is critical, and the last row's main name is empty.
        const Document document = TKompRprt({{"101", "Ballast system", "101.1", "Seal kit", true},
                                             {"101", "Ballast system", "101.2", "Piston", false},
                                             {"102", "", "102.1", "Pump", false}},
                                            kDate)
                                      .layOut();
        QCOMPARE(document.pages.size(), std::size_t(1));
        // Left offsets from the 10 mm margin.
        QCOMPARE(findOne(document, "Component List").item->x, 87.f);
        QCOMPARE(findOne(document, "Component Nr").item->x, 16.f);
        QCOMPARE(findOne(document, "Component name").item->x, 50.f);
        QCOMPARE(findOne(document, "Critical (for safety on board)").item->x, 140.f);
        QCOMPARE(findOne(document, "101.2").item->x, 16.f);
        QCOMPARE(findOne(document, "Piston").item->x, 50.f);
        const report::TextItem* name = findOne(document, "Ballast system").item;
        QCOMPARE(name->x, 28.f);
        QCOMPARE(name->font, report::FontRole::GroupHeading);
        // The flag prints "x" once, for the critical row, centred in its column.
        const FoundText x = findOne(document, "x");
        // The single x stands between 159 and 190 mm from the sheet's edge, within the flag
        // column.
        QVERIFY(x.item->x > 149 + 10 && x.item->x < 190);
        QCOMPARE(x.item->baseline, findOne(document, "101.1").item->baseline);
        // One group header per main number, before its rows; a failed name prints nothing.
        QCOMPARE(textsOf(document.pages[0]).mid(4),
                 QStringList({"101", "Ballast system", "101.1", "Seal kit", "x", "101.2", "Piston",
                              "102", "102.1", "Pump", "Page : 1    Date : 15.03.2026"}));
        // Dotted lines: the two column rules and the rule under each row.
        int dotted = 0;
        for (const report::LineItem& line : document.pages[0].lines)
            dotted += line.style == report::LineStyle::Dotted ? 1 : 0;
        // Three rows, each with the two column rules and the rule under it, give nine dotted
        // lines.
        QCOMPARE(dotted, 3 * 3);
    }

    void jobOrderPrintRules() {
        const Document document = TJobbordreRprt({calendarJob(), hoursJob()}, kDate).layOut();
        const QStringList texts = allTexts(document);
        // The calendar job: "x" for its hours and the note; no "Running hour based".
        QCOMPARE(findAll(document, "x").size(), std::size_t(2));
        const FoundText note = findOne(document, "Does not use running hours");
        QCOMPARE(note.item->x, 74.f);
        QCOMPARE(note.item->font, report::FontRole::Note);
        // The running-hour job: its numbers, and the note where the due date would be.
        QCOMPARE(findOne(document, "5000").item->baseline, findOne(document, "500").item->baseline);
        const FoundText based = findOne(document, "Running hour based");
        QCOMPARE(based.item->x, 23.f);
        QVERIFY(based.item->baseline > findOne(document, "5000").item->baseline);
        // One "Signature:" per job, two in all.
        QCOMPARE(findAll(document, "Signature:").size(), std::size_t(2));
        QCOMPARE(findOne(document, "Joborders").item->x, 93.f);
        QCOMPARE(findOne(document, "Use the blue grease.").item->x, 39.f);
        // Interval count right-aligned so it ends before the unit at 41.
        const report::TextItem* count = findOne(document, "6").item;
        // In sheet terms the bounds are 33 to 51 mm, which is 23 to 41 from the margin.
        QVERIFY(count->x > 33 && count->x < 51);
        // Jobs print in the order given: the date job before the hours job.
        QVERIFY(texts.indexOf("Grease bearings") < texts.indexOf("Overhaul"));
    }

    void jobOrdersPaginateWithBlocksWhole() {
        std::vector<JobOrderRow> rows;
        // Forty date jobs, each with its own component number and name, so every block can be
        // found again.
        for (int i = 0; i < 40; ++i) {
            JobOrderRow row = calendarJob(QStringLiteral("601.%1").arg(i));
            row.name = QStringLiteral("Job %1").arg(i);
            rows.push_back(row);
        }
        const Document document = TJobbordreRprt(rows, kDate).layOut();
        // Forty blocks, each with its signature lines, need at least six pages.
        QVERIFY(document.pages.size() >= 6);
        checkInsideBody(document);
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            const QStringList texts = textsOf(document.pages[page]);
            // Each page starts with the title and ends with its own footer, numbered from 1.
            QCOMPARE(texts.first(), QStringLiteral("Joborders"));
            QCOMPARE(texts.last(),
                     QStringLiteral("Page : %1    Date : %2").arg(page + 1).arg(kDate));
            // A job's block and its lines to sign on share a page.
            QCOMPARE(texts.count("Component No."), texts.count("Signature:"));
        }
        // The i-th "Signature:" in document order belongs to job i, so each block shares a page
        // with its signature lines.
        for (int i = 0; i < 40; ++i)
            QCOMPARE(findOne(document, QStringLiteral("Job %1").arg(i)).page,
                     findAll(document, "Signature:")[std::size_t(i)].page);
    }

    void growingMemoBreaksAcrossPages() {
        JobOrderRow first = calendarJob();
        first.description = QStringLiteral("Short.");
        JobOrderRow second = calendarJob("601.9");
        QStringList lines;
        // Two hundred one-line steps joined by newlines make one description far taller than a
        // page.
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Step %1").arg(i);
        second.description = lines.join('\n');
        const Document document = TJobbordreRprt({first, second}, kDate).layOut();
        checkInsideBody(document);
        // The short job and the long memo fill exactly three pages.
        QCOMPARE(document.pages.size(), std::size_t(3));
        // Every line once, in order, continuing on the next pages below the page header.
        int lastPage = 0;
        float lastBaseline = 0;
        for (int i = 1; i <= 200; ++i) {
            const FoundText step = findOne(document, QStringLiteral("Step %1").arg(i));
            // Each step is either on a later page or lower on the same page, so the steps keep
            // their order.
            QVERIFY(step.page > lastPage || step.item->baseline > lastBaseline);
            if (step.page > lastPage)
                QVERIFY(step.item->baseline > findAll(document, "Joborders")[1].item->baseline);
            lastPage = step.page;
            lastBaseline = step.item->baseline;
        }
        // The long block starts on the first page, right under the short one.
        QCOMPARE(findOne(document, "Step 1").page, 0);
        // The second job's signature lines follow on the page of its last step.
        QCOMPARE(findAll(document, "Signature:")[1].page, lastPage);
    }

    void certificateHeadingsAndBandHeights() {
        // The fourth field is the authority and the last the certificate name, as the wrapping
        // rows below also show.
        const CertificateJob job{"01.03.2026", "5", "Years", "DNV", "01.03.2021", "Class cert"};
        const Document document =
            TSertfkListeRprt({{"112.1", "Hull", {job}},
                              {"112.2", "Liferaft", {}},
                              {"112.3", "Radio", {{"01.04.2026", "1", "Years", "", "", ""}}}},
                             kDate)
                .layOut();
        // Column headings print once for the whole list, not once per sub component.
        QCOMPARE(findAll(document, "Certificate").size(), std::size_t(1));
        QCOMPARE(findAll(document, "Date expire").size(), std::size_t(1));
        QCOMPARE(findAll(document, "Authoraty").size(), std::size_t(1));
        QCOMPARE(findAll(document, "No certificate jobs registered on this subcomponent.").size(),
                 std::size_t(2));
        QCOMPARE(findOne(document, "Class cert").item->x > 16.f, true);
        // Detail and sub-detail heights: 20.8 + 21.2 with a certificate, 16.5 + 13.2 without.
        const auto components = findAll(document, "Component");
        QCOMPARE(components.size(), std::size_t(3));
        // The distance between two "Component" lines is the height of a whole sub component: Hull,
        // with its certificate, takes 42.
        QCOMPARE(components[1].item->baseline - components[0].item->baseline, 42.f);
        QCOMPARE(components[2].item->baseline - components[1].item->baseline, 29.7f);
        // Three sub components fit on the first page, footer included.
        QCOMPARE(findOne(document, "Page : 1    Date : 15.03.2026").page, 0);
    }

    void supplierHeadingOnceWithoutFooter() {
        std::vector<SupplierRow> rows;
        // Eighty suppliers run onto a second page.
        for (int i = 0; i < 80; ++i)
            rows.push_back({QStringLiteral("Supplier %1").arg(i), "Quay 1", "555", "", "a@b"});
        const Document document = TLeverandFrmRpt(rows, kDate).layOut();
        QVERIFY(document.pages.size() >= 2);
        // The column heading prints on the first page only.
        QCOMPARE(findOne(document, "Supplier name").page, 0);
        std::size_t frames = 0;
        for (const report::Page& page : document.pages)
            frames += page.frames.size();
        // One frame in the whole document, not one per page.
        QCOMPARE(frames, std::size_t(1));
        // This template prints no page footer at all.
        for (const QString& text : allTexts(document))
            QVERIFY2(!text.startsWith("Page"), qPrintable(text));
        QCOMPARE(findOne(document, "Supplier 79").item->x, 16.f);
    }

    void footerVariants_data() {
        // Only the footer's spelling differs: spare parts and completed jobs print "Page:",
        // running hours "Page :".
        QTest::addColumn<std::function<Document()>>("build");
        QTest::addColumn<QString>("footer");
        QTest::newRow("spare parts") << std::function<Document()>([] {
            return TResDelerRprt({{"S1", "T", "Filter", "Acme", false}}, kDate).layOut();
        }) << "Page: 1    Date : 15.03.2026";
        QTest::newRow("completed jobs") << std::function<Document()>([] {
            return TCompletedJobsRptFrm({{"601.2", "Pump", "Ola", "Done", "01.03.2026"}}, kDate)
                .layOut();
        }) << "Page: 1    Date : 15.03.2026";
        QTest::newRow("running hours") << std::function<Document()>([] {
            return THovedListRrt({{"601", "Main engine", "12000"}}, kDate).layOut();
        }) << "Page : 1    Date : 15.03.2026";
    }
    void footerVariants() {
        QFETCH(std::function<Document()>, build);
        QFETCH(QString, footer);
        const Document document = build();
        // The footer is the last text of the last page.
        QCOMPARE(textsOf(document.pages.back()).last(), footer);
    }

    void sparePartFlagPrintsBlankOrX() {
        const Document document = TResDelerRprt({{"S1", "T1", "Filter", "Acme", true},
                                                 {"S2", "T2", "Gasket", "Acme", false}},
                                                kDate)
                                      .layOut();
        // The true flag prints "x" at 169 mm.
        QCOMPARE(findOne(document, "x").item->x, 169.f);
        // The false flag prints a single blank on its row's baseline rather than nothing.
        QCOMPARE(findOne(document, " ").item->baseline, findOne(document, "Gasket").item->baseline);
    }

    void completedJobsGroupsAndGrowingDescription() {
        const Document document =
            TCompletedJobsRptFrm({{"601.2", "Pump", "Ola", "Changed seal", "01.03.2026"},
                                  {"601.2", "Pump", "Kari", "One\nTwo\nThree", "02.03.2026"},
                                  {"602", "602", "Per", "Tested", "03.03.2026"},
                                  {"112.A", "Radio", "Siv", "Tested", "04.03.2026"},
                                  {"112.a", "Radio", "Tor", "Tested", "05.03.2026"}},
                                 kDate)
                .layOut();
        // Two jobs on 601.2 share one group heading.
        QCOMPARE(findAll(document, "601.2").size(), std::size_t(1));
        // Numbers that differ only in case are one group.
        QCOMPARE(findAll(document, "Radio").size(), std::size_t(1));
        // The number heads its group in the group-heading font, with the component name beside it
        // at 44 mm.
        QCOMPARE(findOne(document, "601.2").item->font, report::FontRole::GroupHeading);
        QCOMPARE(findOne(document, "Pump").item->x, 44.f);
        // The number itself where no component has it.
        QCOMPARE(findAll(document, "602").size(), std::size_t(2));
        // The column rules of the three-line block stretch with it.
        const float three = findOne(document, "Three").item->baseline;
        bool stretched = false;
        for (const report::LineItem& line : document.pages[0].lines)
            stretched |= line.x1 == 51.f && line.x2 == 51.f && line.y2 > three;
        QVERIFY(stretched);
        // The next group starts below the grown block.
        QVERIFY(findOne(document, "Per").item->baseline > three);
    }

    // A field too long for its column wraps within it, in every template.
    void longFieldsWrapInTheirColumns_data() {
        // Each row gives a builder, the long text, and the column's left and right edge from the
        // margin. The other fields are upper case, so none of them can be a piece of the
        // lower-case text when checkWrappedWithin gathers pieces.
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // Builds a two-job report in which only the first job's field is changed; the second job
        // gives the wrapped row a neighbour below it.
        const auto jobs = [](std::function<void(JobOrderRow&, const QString&)> change) {
            return Build([change](const QString& text) {
                JobOrderRow row = calendarJob();
                change(row, text);
                return TJobbordreRprt({row, calendarJob("601.9")}, kDate).layOut();
            });
        };
        QTest::newRow("job name") << jobs([](JobOrderRow& r, const QString& t) { r.name = t; })
                                  << kLongWords << 29. << 190.;
        QTest::newRow("job component name")
            << jobs([](JobOrderRow& r, const QString& t) { r.componentName = t; }) << kLongWords
            << 29. << 190.;
        QTest::newRow("job department")
            << jobs([](JobOrderRow& r, const QString& t) { r.department = t; }) << kLongWords << 29.
            << 58.;
        QTest::newRow("supplier e-mail") << Build([](const QString& t) {
            return TLeverandFrmRpt({{"ACME", "QUAY 1", "555", "", t}, {"NEXT", "", "", "", "A@B"}},
                                   kDate)
                .layOut();
        }) << kLongAddress << 161. << 190.;
        QTest::newRow("supplier name") << Build([](const QString& t) {
            return TLeverandFrmRpt({{t, "QUAY 1", "555", "", "A@B"}, {"NEXT", "", "", "", ""}},
                                   kDate)
                .layOut();
        }) << kLongWords << 6. << 47.;
        QTest::newRow("spare part name") << Build([](const QString& t) {
            return TResDelerRprt(
                       {{"S1", "T1", t, "ACME", true}, {"S2", "T2", "NEXT", "ACME", false}}, kDate)
                .layOut();
        }) << kLongWords << 49. << 108.;
        QTest::newRow("component name") << Build([](const QString& t) {
            return TKompRprt({{"101", "BALLAST", "101.1", t, true},
                              {"101", "BALLAST", "101.2", "NEXT", false}},
                             kDate)
                .layOut();
        }) << kLongWords << 40. << 123.;
        QTest::newRow("main component name") << Build([](const QString& t) {
            return TKompRprt(
                       {{"101", t, "101.1", "SEAL", false}, {"102", "NEXT", "102.1", "P", false}},
                       kDate)
                .layOut();
        }) << kLongWords << 18. << 190.;
        // The same for certificate lists: the first row is built from the text, and an unchanged
        // 112.2 follows it.
        const auto certificates = [](std::function<CertificateRow(const QString&)> first) {
            return Build([first](const QString& text) {
                return TSertfkListeRprt({first(text), {"112.2", "NEXT", {}}}, kDate).layOut();
            });
        };
        QTest::newRow("certificate component name") << certificates([](const QString& t) {
            return CertificateRow{"112.1", t, {}};
        }) << kLongWords << 46. << 190.;
        QTest::newRow("certificate authority") << certificates([](const QString& t) {
            return CertificateRow{
                "112.1", "HULL", {{"01.03.2026", "5", "YEARS", t, "01.03.2021", "CLASS"}}};
        }) << kLongWords << 58. << 84.;
        QTest::newRow("certificate name") << certificates([](const QString& t) {
            return CertificateRow{
                "112.1", "HULL", {{"01.03.2026", "5", "YEARS", "DNV", "01.03.2021", t}}};
        }) << kLongWords << 30. << 190.;
        QTest::newRow("running hours name") << Build([](const QString& t) {
            return THovedListRrt({{"601", t, "12000"}, {"602", "NEXT", "5"}}, kDate).layOut();
        }) << kLongWords << 49. << 146.;
        QTest::newRow("history done by") << Build([](const QString& t) {
            return TCompletedJobsRptFrm({{"601.2", "PUMP", t, "DONE", "01.03.2026"},
                                         {"601.2", "PUMP", "NEXT", "DONE", "02.03.2026"}},
                                        kDate)
                .layOut();
        }) << kLongWords << 9. << 41.;
        QTest::newRow("history component name") << Build([](const QString& t) {
            return TCompletedJobsRptFrm({{"601.2", t, "OLA", "DONE", "01.03.2026"},
                                         {"602", "NEXT", "PER", "DONE", "02.03.2026"}},
                                        kDate)
                .layOut();
        }) << kLongWords << 34. << 190.;
    }
    void longFieldsWrapInTheirColumns() {
        QFETCH(Build, build);
        QFETCH(QString, text);
        QFETCH(double, left);
        QFETCH(double, right);
        // checkWrappedWithin also runs checkNothingOverlaps over the whole document.
        checkWrappedWithin(build(text), text, left, right);
    }

    // Rows that grow still paginate: whole rows per page, clear of the footer.
    void grownRowsPaginate() {
        std::vector<SparePartRow> rows;
        // Sixty spare parts whose names all wrap, so every row grows.
        for (int i = 0; i < 60; ++i)
            rows.push_back({QStringLiteral("S%1").arg(i), "T", kLongWords, "ACME", false});
        const Document document = TResDelerRprt(rows, kDate).layOut();
        QVERIFY(document.pages.size() >= 4);
        checkInsideBody(document);
        checkNothingOverlaps(document);
        // Each row's name ends on the page of its serial number.
        const std::vector<FoundText> ends = findAll(document, "the engine log book");
        // One name end per row, so every name printed whole.
        QCOMPARE(ends.size(), rows.size());
        // Each row's serial number and the end of its name share a page, so no grown row is split
        // between pages.
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(findOne(document, rows[i].serialNr).page, ends[i].page);
    }

    // A sub component's line is never left alone at the foot of a page: its first
    // certificate comes with it, wherever the page ends.
    void certificateHeadingKeepsItsFirstJob() {
        // Zero to seven rows without certificates, placed before the twelve that have one, move
        // the page break to a different place among them on each pass.
        for (int fillers = 0; fillers < 8; ++fillers) {
            std::vector<CertificateRow> rows;
            for (int i = 0; i < fillers; ++i)
                rows.push_back({QStringLiteral("111.%1").arg(i), "FILLER", {}});
            for (int i = 0; i < 12; ++i)
                rows.push_back({QStringLiteral("112.%1").arg(i),
                                "RADIO",
                                {{"01.03.2026", "1", "YEARS", "DNV", "01.03.2025",
                                  QStringLiteral("Cert %1").arg(i)}}});
            const Document document = TSertfkListeRprt(rows, kDate).layOut();
            // At least two pages, so a page break falls somewhere among the certificates.
            QVERIFY(document.pages.size() >= 2);
            for (int i = 0; i < 12; ++i)
                QCOMPARE(findOne(document, QStringLiteral("112.%1").arg(i)).page,
                         findOne(document, QStringLiteral("Cert %1").arg(i)).page);
        }
    }

    // Templates differ when they have no rows: some give no pages, others one page with their
    // heading.
    void emptyReports_data() {
        QTest::addColumn<std::function<Document()>>("build");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("heading");
        QTest::newRow("component list")
            << std::function<Document()>([] { return TKompRprt({}, kDate).layOut(); }) << 0 << "";
        QTest::newRow("job orders")
            << std::function<Document()>([] { return TJobbordreRprt({}, kDate).layOut(); }) << 1
            << "Joborders";
        QTest::newRow("certificates")
            << std::function<Document()>([] { return TSertfkListeRprt({}, kDate).layOut(); }) << 0
            << "";
        QTest::newRow("suppliers")
            << std::function<Document()>([] { return TLeverandFrmRpt({}, kDate).layOut(); }) << 1
            << "Supplier name";
        QTest::newRow("spare parts")
            << std::function<Document()>([] { return TResDelerRprt({}, kDate).layOut(); }) << 1
            << "Critical for safety onboard";
        QTest::newRow("running hours")
            << std::function<Document()>([] { return THovedListRrt({}, kDate).layOut(); }) << 1
            << "Running hours today";
        QTest::newRow("completed jobs")
            << std::function<Document()>([] { return TCompletedJobsRptFrm({}, kDate).layOut(); })
            << 0 << "";
    }
    void emptyReports() {
        QFETCH(std::function<Document()>, build);
        QFETCH(int, pages);
        QFETCH(QString, heading);
        const Document document = build();
        QCOMPARE(int(document.pages.size()), pages);
        // An empty heading means there is nothing to look for.
        if (!heading.isEmpty())
            QCOMPARE(findOne(document, heading).page, 0);
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
