// The report templates laid out on the page model: positions, texts, pagination, groups,
// growing memos and the print rules, without a printer.
#include "PageQueries.h"
#include "TestEnvironment.h"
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

const QString kDate = QStringLiteral("15.03.2026");
constexpr float kFooterTop = 297 - 10 - 6;

JobOrderRow calendarJob(const QString& component = "601.2") {
    return {component,         "Lube oil pump",        "Kon",        "M", "0",   "0",
            "Grease bearings", "Use the blue grease.", "01.03.2026", "6", "Mnds"};
}

JobOrderRow hoursJob() {
    return {"601.3", "Main engine", "Ser", "E", "5000", "500", "Overhaul", "", "", "", "Mnds"};
}

// Nothing is printed into the page footer's room or off the sheet.
void checkInsideBody(const Document& document) {
    for (const report::Page& page : document.pages) {
        for (const report::TextItem& text : page.texts) {
            QVERIFY2(text.baseline > 10 && text.baseline < 287, qPrintable(text.text));
            if (!text.text.startsWith(QLatin1String("Page")))
                QVERIFY2(text.baseline < kFooterTop, qPrintable(text.text));
        }
    }
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void componentListPositionsAndGroups() {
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
        QCOMPARE(findAll(document, "Signature:").size(), std::size_t(2));
        QCOMPARE(findOne(document, "Joborders").item->x, 93.f);
        QCOMPARE(findOne(document, "Use the blue grease.").item->x, 39.f);
        // Interval count right-aligned so it ends before the unit at 41.
        const report::TextItem* count = findOne(document, "6").item;
        QVERIFY(count->x > 33 && count->x < 51);
        QVERIFY(texts.indexOf("Grease bearings") < texts.indexOf("Overhaul"));
    }

    void jobOrdersPaginateWithBlocksWhole() {
        std::vector<JobOrderRow> rows;
        for (int i = 0; i < 40; ++i) {
            JobOrderRow row = calendarJob(QStringLiteral("601.%1").arg(i));
            row.name = QStringLiteral("Job %1").arg(i);
            rows.push_back(row);
        }
        const Document document = TJobbordreRprt(rows, kDate).layOut();
        QVERIFY(document.pages.size() >= 6);
        checkInsideBody(document);
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            const QStringList texts = textsOf(document.pages[page]);
            QCOMPARE(texts.first(), QStringLiteral("Joborders"));
            QCOMPARE(texts.last(),
                     QStringLiteral("Page : %1    Date : %2").arg(page + 1).arg(kDate));
            // A job's block and its lines to sign on share a page.
            QCOMPARE(texts.count("Component No."), texts.count("Signature:"));
        }
        for (int i = 0; i < 40; ++i)
            QCOMPARE(findOne(document, QStringLiteral("Job %1").arg(i)).page,
                     findAll(document, "Signature:")[std::size_t(i)].page);
    }

    void growingMemoBreaksAcrossPages() {
        JobOrderRow first = calendarJob();
        first.description = QStringLiteral("Short.");
        JobOrderRow second = calendarJob("601.9");
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Step %1").arg(i);
        second.description = lines.join('\n');
        const Document document = TJobbordreRprt({first, second}, kDate).layOut();
        checkInsideBody(document);
        QCOMPARE(document.pages.size(), std::size_t(3));
        // Every line once, in order, continuing on the next pages below the page header.
        int lastPage = 0;
        float lastBaseline = 0;
        for (int i = 1; i <= 200; ++i) {
            const FoundText step = findOne(document, QStringLiteral("Step %1").arg(i));
            QVERIFY(step.page > lastPage || step.item->baseline > lastBaseline);
            if (step.page > lastPage)
                QVERIFY(step.item->baseline > findAll(document, "Joborders")[1].item->baseline);
            lastPage = step.page;
            lastBaseline = step.item->baseline;
        }
        // The long block starts on the first page, right under the short one.
        QCOMPARE(findOne(document, "Step 1").page, 0);
        QCOMPARE(findAll(document, "Signature:")[1].page, lastPage);
    }

    void certificateHeadingsAndBandHeights() {
        const CertificateJob job{"01.03.2026", "5", "Years", "DNV", "01.03.2021", "Class cert"};
        const Document document =
            TSertfkListeRprt({{"112.1", "Hull", {job}},
                              {"112.2", "Liferaft", {}},
                              {"112.3", "Radio", {{"01.04.2026", "1", "Years", "", "", ""}}}},
                             kDate)
                .layOut();
        QCOMPARE(findAll(document, "Certificate").size(), std::size_t(1));
        QCOMPARE(findAll(document, "Date expire").size(), std::size_t(1));
        QCOMPARE(findAll(document, "Authoraty").size(), std::size_t(1));
        QCOMPARE(findAll(document, "No certificate jobs registered on this subcomponent.").size(),
                 std::size_t(2));
        QCOMPARE(findOne(document, "Class cert").item->x > 16.f, true);
        // Detail and sub-detail heights: 20.8 + 21.2 with a certificate, 16.5 + 13.2 without.
        const auto components = findAll(document, "Component");
        QCOMPARE(components.size(), std::size_t(3));
        QCOMPARE(components[1].item->baseline - components[0].item->baseline, 42.f);
        QCOMPARE(components[2].item->baseline - components[1].item->baseline, 29.7f);
        QCOMPARE(findOne(document, "Page : 1    Date : 15.03.2026").page, 0);
    }

    void supplierHeadingOnceWithoutFooter() {
        std::vector<SupplierRow> rows;
        for (int i = 0; i < 80; ++i)
            rows.push_back({QStringLiteral("Supplier %1").arg(i), "Quay 1", "555", "", "a@b"});
        const Document document = TLeverandFrmRpt(rows, kDate).layOut();
        QVERIFY(document.pages.size() >= 2);
        QCOMPARE(findOne(document, "Supplier name").page, 0);
        std::size_t frames = 0;
        for (const report::Page& page : document.pages)
            frames += page.frames.size();
        QCOMPARE(frames, std::size_t(1));
        for (const QString& text : allTexts(document))
            QVERIFY2(!text.startsWith("Page"), qPrintable(text));
        QCOMPARE(findOne(document, "Supplier 79").item->x, 16.f);
    }

    void footerVariants_data() {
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
        QCOMPARE(textsOf(document.pages.back()).last(), footer);
    }

    void sparePartFlagPrintsBlankOrX() {
        const Document document = TResDelerRprt({{"S1", "T1", "Filter", "Acme", true},
                                                 {"S2", "T2", "Gasket", "Acme", false}},
                                                kDate)
                                      .layOut();
        QCOMPARE(findOne(document, "x").item->x, 169.f);
        QCOMPARE(findOne(document, " ").item->baseline, findOne(document, "Gasket").item->baseline);
    }

    void completedJobsGroupsAndGrowingDescription() {
        const Document document =
            TCompletedJobsRptFrm({{"601.2", "Pump", "Ola", "Changed seal", "01.03.2026"},
                                  {"601.2", "Pump", "Kari", "One\nTwo\nThree", "02.03.2026"},
                                  {"602", "602", "Per", "Tested", "03.03.2026"}},
                                 kDate)
                .layOut();
        QCOMPARE(findAll(document, "601.2").size(), std::size_t(1));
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
        QVERIFY(findOne(document, "Per").item->baseline > three);
    }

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
        if (!heading.isEmpty())
            QCOMPARE(findOne(document, heading).page, 0);
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
