// The data the reports print: selections, orders, look-ups and the empty messages, read
// from a real database; and every report written as a PDF and read back.
#include "PageQueries.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "reports/ComponentNames.h"
#include "reports/PdfOutput.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportData.h"

#include <QProcess>
#include <QTest>

namespace {

// Adds one row to Jobber with CompNr set to the first three characters of the component, a fixed
// interval of 6 Mnds and department M. A due-hours value of 0, including a null QVariant, makes it
// a date job with no hour interval. Any other value makes it an hours job with an hour interval of
// 500. Example: addJob(t, "601.1", QVariant(), 5000) stores CompNr "601", IsDateJob 0, no due date
// and IntrvGangTimer 500.
void addJob(TestDatabase& t, const QString& component, const QVariant& dueDate,
            const QVariant& dueHours, const QString& name = "Job") {
    t.insert("Jobber",
             {"UNDERCOMPN", "CompNr", "IsDateJob", "JobbType", "Jobbordre", "Department",
              "ForfDato", "IntrvDato", "AarMnd", "GangTForfall", "IntrvGangTimer"},
             {component, component.left(3), dueHours.toInt() == 0 ? 1 : 0, "Kon", name, "M",
              dueDate, 6, "Mnds", dueHours, dueHours.toInt() == 0 ? 0 : 500});
}

// CompNr is stored as given rather than taken from the component, so a test can store a CompNr
// that does not match the number's text before its full stop.
void addHistory(TestDatabase& t, const QString& component, const QString& compNr,
                const QString& date, const QString& who) {
    t.insert("Historikk", {"UNDERCOMPN", "CompNr", "HvemGJ", "DatoUFRT", "InfoHBleG"},
             {component, compNr, who, date, "Done"});
}

// Job names in row order, so one comparison checks both which jobs were selected and the order
// they come in.
QStringList names(const std::vector<JobOrderRow>& rows) {
    QStringList out;
    for (const JobOrderRow& row : rows)
        out << row.name;
    return out;
}

// Without mainFrom no main-component range is set. With mainFrom alone the range is that one
// number, so historyFilter(from, to, 1001) limits the history to 1001 through 1001.
HistoryFilter historyFilter(const QDate& from, const QDate& to, std::optional<int> mainFrom = {},
                            std::optional<int> mainTo = {}) {
    HistoryFilter filter;
    filter.from = from;
    filter.to = to;
    if (mainFrom)
        filter.mainComponents = MainComponentRange{*mainFrom, mainTo.value_or(*mainFrom)};
    return filter;
}

// A small register that gives every report something to print.
void fillRegister(TestDatabase& t) {
    // Main components 601 and 112, each with one sub component, so the lists that print group
    // headings have a name to print; 112 is the main number the certificate list reads.
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {112, "Certificates"});
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
             {"601", "601.1", "Fuel pump", "601"});
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
             {"112", "112.1", "Hull certificate", "112"});
    // Both are date jobs. The first falls due before the 15.03.2026 that everyReportAsPdf asks
    // for; the second belongs to the 112 sub component, so the certificate list has a job to
    // print.
    addJob(t, "601.1", "2026-03-01", 0, "Change filter");
    addJob(t, "112.1", "2026-05-01", 0, "Class renewal");
    // Dated inside the history range everyReportAsPdf sets, 01.01.2026 to 15.03.2026, and printed
    // there as 01.02.2026.
    addHistory(t, "601.1", "601", "2026-02-01", "Ola");
    t.insert("Leverandoer", {"NAVN", "ADRESSE", "TELEFON", "FAX", "E_POST"},
             {"Acme Marine", "Quay 1", "555 1234", "", "post@acme.example"});
    // SN-77 and Filter element are the texts everyReportAsPdf looks for in the spare-parts report;
    // the supplier named here is the one inserted just above.
    t.insert("ResDeler", {"UnderCompN", "Navn", "SerieNr", "Type", "KFSikkerhet", "Leverandoer"},
             {"601.1", "Filter element", "SN-77", "F2", 1, "Acme Marine"});
    // Running hours for main number 601, which the counters report prints beside the main name
    // Main engine.
    t.insert("Gangtimer", {"CompNr", "Idag"}, {"601", 12345});
}

// The text pdftotext reads from `document` written as a PDF in `folder`.
QString pdfText(const report::Document& document, const QString& folder) {
    // A fixed name in the test's folder, so each call replaces the previous file; everyReportAsPdf
    // later runs pdfinfo on this same path.
    const QString pdf = folder + "/report.pdf";
    const Status written = report::writePdf(document, pdf);
    // qFail records the failure, but only this helper returns. The caller gets an empty text, so
    // its own checks fail as well instead of reading an older file.
    if (!written) {
        QTest::qFail(qPrintable(written.message()), __FILE__, __LINE__);
        return {};
    }
    QProcess pdftotext;
    // -layout keeps the texts of one printed line together in their columns, and "-" sends the
    // text to standard output instead of a file.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    // Waits at most 20 seconds. A timeout, a process that never starts or a non-zero exit code
    // fails the test.
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0) {
        QTest::qFail("pdftotext failed", __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

using Read = std::function<QString(const QSqlDatabase&)>;

} // namespace

class TestReportData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    // An empty hours column means no hour limit. With due-by 15.03.2026, the date jobs due before
    // or on that day are chosen, including one with a time of day, but not the one due on the 16th
    // or the one with no date. A limit of 0 selects the same rows as no limit. A limit of 5000
    // adds the job at exactly 5000 hours but not the one at 5001, so the limit is inclusive.
    void jobOrderSelection_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no hours") << "" << QStringList{"due before", "due on the day", "timed"};
        QTest::newRow("hours 0") << "0" << QStringList{"due before", "due on the day", "timed"};
        QTest::newRow("hours 5000")
            << "5000" << QStringList{"due before", "hours 5000", "due on the day", "timed"};
    }
    void jobOrderSelection() {
        QFETCH(QString, hours);
        QFETCH(QStringList, expected);
        TestDatabase t;
        addJob(t, "601.1", "2026-03-01", 0, "due before");
        addJob(t, "601.1", QVariant(), 5000, "hours 5000");
        addJob(t, "601.1", "2026-03-15", 0, "due on the day");
        addJob(t, "601.1", "2026-03-16", 0, "due after");
        addJob(t, "601.1", QVariant(), 5001, "hours 5001");
        addJob(t, "601.1", "2026-03-15 08:30:00", 0, "timed"); // a time of day counts by its day
        addJob(t, "601.1", QVariant(), 0, "no date");
        // dueBy is 15.03.2026, and hoursBy starts unset.
        JobOrderFilter filter{QDate(2026, 3, 15), std::nullopt};
        // "0" sets hoursBy to zero, which is not the same as leaving it unset, even though both
        // rows expect the same jobs.
        if (!hours.isEmpty())
            filter.hoursBy = hours.toInt();
        std::vector<JobOrderRow> rows;
        QVERIFY(reportdata::readJobOrders(t.db(), filter, rows).ok());
        QCOMPARE(names(rows), expected); // in the table's order, ID
    }

    void jobOrderNamesAndNumbers() {
        TestDatabase t;
        t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"601", "601.1", "Pump"});
        // Jobs on a main number, on a sub number and on a number found in neither table. The name
        // printed is the main name, the sub component's text, or the number itself.
        addJob(t, "601", "2026-03-01", 0);
        addJob(t, "601.1", "2026-03-01", 0);
        addJob(t, "999.1", "2026-03-01", 0);
        std::vector<JobOrderRow> rows;
        QVERIFY(reportdata::readJobOrders(t.db(), {QDate(2026, 3, 15), {}}, rows).ok());
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].componentName, QStringLiteral("Main engine"));
        QCOMPARE(rows[1].componentName, QStringLiteral("Pump"));
        QCOMPARE(rows[2].componentName, QStringLiteral("999.1"));
        // Due dates come back as dd.MM.yyyy text and due hours as text, so the template prints
        // them unchanged.
        QCOMPARE(rows[0].dueDate, QStringLiteral("01.03.2026"));
        QCOMPARE(rows[0].dueHours, QStringLiteral("0"));
    }

    void componentListLookups() {
        TestDatabase t;
        t.insert("HovedComp", {"CompNr", "Navnet"}, {101, "Ballast"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"101", "101.2", "B"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"101", "101.1", "A"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"102", "102.1", "C"});
        t.insert("Spesifikasjoner", {"UnderKompNr", "KriftiskFSikkerhet"}, {"101.1", 1});
        std::vector<ComponentListRow> rows;
        // 101.2 is stored before 101.1, yet 101.1 comes first: rows are ordered by number, not by
        // the order they were stored.
        QVERIFY(reportdata::readComponentList(t.db(), rows).ok());
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].number, QStringLiteral("101.1"));
        // Only 101.1 has a specification, and its critical flag is set.
        QVERIFY(rows[0].critical);
        QCOMPARE(rows[0].mainName, QStringLiteral("Ballast"));
        // No specification and no main component: nothing, never the row before's.
        QVERIFY(!rows[1].critical);
        // 102.1 lies under main number 102, which has no row in HovedComp.
        QCOMPARE(rows[2].mainName, QString());
        QVERIFY(!rows[2].critical);
    }

    // A main component is found by its number's value, and the first row stored of a
    // number names it, in the component list and in the names beside jobs alike.
    void mainNamesByValueFirstStoredWins() {
        TestDatabase t;
        t.insert("HovedComp", {"CompNr", "Navnet"}, {101, "Ballast"});
        t.insert("HovedComp", {"CompNr", "Navnet"}, {7, "Seven"});
        t.insert("HovedComp", {"CompNr", "Navnet"}, {101, "Second ballast"});
        // The sub component's CompNr is "0101". It still finds main 101 because numbers compare by
        // value, and the first 101 row stored, Ballast, wins over Second ballast.
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"0101", "0101.1", "A"});
        std::vector<ComponentListRow> rows;
        QVERIFY(reportdata::readComponentList(t.db(), rows).ok());
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].mainName, QStringLiteral("Ballast"));

        ComponentNames names;
        // The names are loaded once from the database, and ComponentNameOf then answers from what
        // was loaded.
        QVERIFY(names.load(t.db()).ok());
        QCOMPARE(names.ComponentNameOf("101"), QStringLiteral("Ballast"));
        // Blanks around the number and leading zeros do not stop the lookup by value.
        QCOMPARE(names.ComponentNameOf(" 0101 "), QStringLiteral("Ballast"));
        QCOMPARE(names.ComponentNameOf("7"), QStringLiteral("Seven"));
        QCOMPARE(names.ComponentNameOf("0101.1"), QStringLiteral("A"));
        // A number found in neither table comes back unchanged, whether it looks like a sub number
        // or a main number.
        QCOMPARE(names.ComponentNameOf("101.9"), QStringLiteral("101.9"));
        QCOMPARE(names.ComponentNameOf("8"), QStringLiteral("8"));
    }

    void certificatesByNumberWithTheirJobs() {
        TestDatabase t;
        // 112.2 is stored before 112.1 but comes after it. Only sub components under 112 are read
        // as certificates, so 601.1 is left out.
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"112", "112.2", "Liferaft"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"112", "112.1", "Hull"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"601", "601.1", "Pump"});
        addJob(t, "112.1", "2026-05-01", 0, "Class");
        addJob(t, "112.1", "2026-06-01", 0, "Load line");
        // A job on a sub component outside 112 is attached to no certificate.
        addJob(t, "601.1", "2026-06-01", 0, "Not a certificate");
        std::vector<CertificateRow> rows;
        QVERIFY(reportdata::readCertificates(t.db(), rows).ok());
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].number, QStringLiteral("112.1"));
        QCOMPARE(rows[0].jobs.size(), std::size_t(2));
        QCOMPARE(rows[0].jobs[1].name, QStringLiteral("Load line"));
        // A certificate with no jobs is still listed, with an empty job list.
        QVERIFY(rows[1].jobs.empty());
    }

    void historyRangeComparesNumbers() {
        TestDatabase t;
        addHistory(t, "112.1", "112", "2026-03-01", "a");
        addHistory(t, "60.1", "60", "2026-03-01", "b");
        addHistory(t, "601.1", "601", "2026-03-15 17:00:00", "c"); // on the last day
        addHistory(t, "601.1", "601", "2026-02-01", "d");
        addHistory(t, "601.1", "601", "2026-03-16", "e");
        addHistory(t, "112.0", "112", "2026-03-02", "f");
        // CompNr as older versions wrote it: the first three characters of the number.
        addHistory(t, "1001.2", "100", "2026-03-03", "g");
        // For h and i the CompNr also differs from the number's prefix. The range checks below
        // show that the filter goes by the number in UNDERCOMPN.
        addHistory(t, "9.1", "9.1", "2026-03-03", "h");
        addHistory(t, "12.3", "12.", "2026-03-03", "i");
        // Returns the doneBy values in row order. A failed read gives the single entry "failed",
        // so it can never pass for the empty list expected below.
        const auto who = [&](const HistoryFilter& filter) {
            std::vector<HistoryRow> rows;
            if (!reportdata::readHistory(t.db(), filter, rows))
                return QStringList{"failed"};
            QStringList out;
            for (const HistoryRow& row : rows)
                out << row.doneBy;
            return out;
        };
        const QDate from(2026, 3, 1);
        // d, before the range, and e, after it, drop out. c, at 17:00 on the 15th, stays in
        // because the last day counts whole.
        const QDate to(2026, 3, 15);
        // By component, then date.
        QCOMPARE(who(historyFilter(from, to)), QStringList({"g", "f", "a", "i", "b", "c", "h"}));
        // Components sort as text, not by value: 1001.2, 112.0, 112.1, 12.3, 60.1, 601.1, 9.1
        // gives g, f, a, i, b, c, h. A range of 112 to 112 keeps only f and a.
        QCOMPARE(who(historyFilter(from, to, 112, 112)), QStringList({"f", "a"}));
        // Main numbers compare as numbers. 60 to 112 takes 60 and 112 but leaves out 12, 9 and
        // 1001. 100 to 601 takes 112 and 601 but not 1001.
        QCOMPARE(who(historyFilter(from, to, 60, 112)), QStringList({"f", "a", "b"}));
        QCOMPARE(who(historyFilter(from, to, 100, 601)), QStringList({"f", "a", "c"}));
        // The main number is the number's text before its first full stop.
        QCOMPARE(who(historyFilter(from, to, 1001)), QStringList({"g"}));
        // g's CompNr is 100, but its main number is 1001, so a range on 100 alone finds nothing.
        QCOMPARE(who(historyFilter(from, to, 100)), QStringList());
        // 9 and 12 both lie in 9 to 12, and 12.3 sorts before 9.1 as text.
        QCOMPARE(who(historyFilter(from, to, 9, 12)), QStringList({"i", "h"}));
    }

    // A number stored in another case than its component's still finds the component.
    void componentNumbersMatchCaseBlind_data() {
        // Each row gives a reader that returns the text its report would print. It returns an
        // empty string if the read fails or yields other than one row, so any such case fails the
        // comparison.
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("printed");
        QTest::newRow("certificates") << Read([](const QSqlDatabase& db) {
            std::vector<CertificateRow> rows;
            if (!reportdata::readCertificates(db, rows) || rows.size() != 1 ||
                rows[0].jobs.size() != 1)
                return QString();
            return rows[0].jobs[0].name;
        }) << "Radio survey";
        QTest::newRow("job orders") << Read([](const QSqlDatabase& db) {
            std::vector<JobOrderRow> rows;
            if (!reportdata::readJobOrders(db, {QDate(2026, 3, 15), {}}, rows) || rows.size() != 1)
                return QString();
            return rows[0].componentName;
        }) << "Radio station";
        QTest::newRow("running hours") << Read([](const QSqlDatabase& db) {
            std::vector<CounterRow> rows;
            if (!reportdata::readCounters(db, rows) || rows.size() != 1)
                return QString();
            return rows[0].componentName;
        }) << "Radio station";
        QTest::newRow("history") << Read([](const QSqlDatabase& db) {
            std::vector<HistoryRow> rows;
            // The range 01.01.2026 to 15.03.2026 holds the history entry of 01.03.2026.
            if (!reportdata::readHistory(db, historyFilter(QDate(2026, 1, 1), QDate(2026, 3, 15)),
                                         rows) ||
                rows.size() != 1)
                return QString();
            return rows[0].componentName;
        }) << "Radio station";
    }
    void componentNumbersMatchCaseBlind() {
        QFETCH(Read, read);
        QFETCH(QString, printed);
        TestDatabase t;
        t.insert("HovedComp", {"CompNr", "Navnet"}, {112, "Certificates"});
        // The sub component is stored as 112.A, while the job, running hours and history below all
        // use 112.a.
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
                 {"112", "112.A", "Radio station", "112"});
        addJob(t, "112.a", "2026-03-01", 0, "Radio survey");
        t.insert("Gangtimer", {"CompNr", "Idag"}, {"112.a", 100});
        addHistory(t, "112.a", "112", "2026-03-01", "Ola");
        QCOMPARE(read(t.db()), printed);
    }

    // A field too long for its column prints whole in the PDF, wrapped within the column.
    void longFieldsWholeInPdf_data() {
        // The kind travels as an int and is turned back with ReportKind(kind).
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("job name")
            << int(ReportKind::JobOrders)
            << "Replace the starboard main engine turbocharger cartridge, wash the compressor "
               "wheel with fresh water and record every clearance in the engine log book";
        QTest::newRow("supplier e-mail")
            << int(ReportKind::Suppliers) << "bestilling.reservedeler@nordvik-parts.example.no";
    }
    void longFieldsWholeInPdf() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TestDatabase t;
        // Both tables get the long text, so whichever kind the row builds, its one record holds
        // it; the job is due before dueBy, so it is selected.
        addJob(t, "601.1", "2026-03-01", 0, text);
        t.insert("Leverandoer", {"NAVN", "ADRESSE", "TELEFON", "FAX", "E_POST"},
                 {"Nordvik Parts", "Quay 1", "555 1234", "", text});
        ReportRequest request;
        request.kind = ReportKind(kind);
        request.jobOrders.dueBy = QDate(2026, 3, 15);
        // The last argument is the date text the report prints.
        const ReportOutcome outcome = buildReport(t.db(), request, "15.03.2026");
        QVERIFY(outcome.status.ok());
        // The text's lines stand one under another at the right of the row, so the PDF's
        // text without its blanks holds the whole text without its blanks.
        const QString printed = pdfText(outcome.document, t.folder());
        // simplified turns line breaks into blanks, and remove drops them. Where the text wraps
        // then makes no difference, only that every character is there and in order.
        QVERIFY2(printed.simplified().remove(' ').contains(QString(text).remove(' ')),
                 qPrintable(printed));
    }

    void emptyMessages_data() {
        // Each message is compared character for character, spelling and quotes included.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("components") << int(ReportKind::ComponentList)
                                    << "There are no maincomponents with subcomponents added yet!";
        QTest::newRow("jobs") << int(ReportKind::JobOrders) << "No expired jobs found!";
        QTest::newRow("certificates") << int(ReportKind::Certificates)
                                      << "There are no certificates (component 112) added yet!";
        QTest::newRow("suppliers")
            << int(ReportKind::Suppliers) << "There are no suppliers in the supplier list yet!";
        QTest::newRow("parts") << int(ReportKind::SpareParts)
                               << "There are no spare parts added yet!";
        QTest::newRow("counters")
            << int(ReportKind::RunningHours)
            << "There are no running hour in the running hours main list yet!";
        QTest::newRow("history") << int(ReportKind::CompletedJobs)
                                 << "There where no jobs with those search criteria that had "
                                    "been completed between \"1.3.2026\" and 15.03.2026\" "
                                    "Insert a different filter and try again.";
    }
    void emptyMessages() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TestDatabase t;
        // A sub component outside 112 keeps the certificates empty but not the list.
        if (ReportKind(kind) == ReportKind::Certificates)
            t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"601", "601.1", "P"});
        ReportRequest request;
        request.kind = ReportKind(kind);
        request.jobOrders.dueBy = QDate(2026, 3, 15);
        request.history = historyFilter(QDate(2026, 3, 1), QDate(2026, 3, 15));
        request.history.fromText = "1.3.2026"; // as typed
        // The history message quotes fromText as typed, "1.3.2026", not the QDate, so the typed
        // texts are what it prints.
        request.history.toText = "15.03.2026";
        const ReportOutcome outcome = buildReport(t.db(), request, "15.03.2026");
        QVERIFY(outcome.status.ok());
        // With no rows, the outcome carries the message and no pages, and the status stays ok for
        // every kind.
        QCOMPARE(outcome.emptyMessage, message);
        QVERIFY(outcome.document.pages.empty());
    }

    void failedReadIsNotEmpty() {
        TestDatabase t;
        // Dropping the table makes the supplier read fail.
        QVERIFY(RunStatement(t.data(), "DROP TABLE Leverandoer"));
        ReportRequest request;
        request.kind = ReportKind::Suppliers;
        const ReportOutcome outcome = buildReport(t.db(), request, "15.03.2026");
        QVERIFY(!outcome.status.ok());
        // A failed read must not show up as the empty-list message; only the status reports it.
        QVERIFY(outcome.emptyMessage.isEmpty());
    }

    void everyReportAsPdf_data() {
        // The footers differ by kind: "Page : 1" for the component list here, but "Page: 1" for
        // spare parts.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("components")
            << int(ReportKind::ComponentList)
            << QStringList{"Component List", "601.1", "Fuel pump", "Main engine", "Page : 1"};
        QTest::newRow("jobs") << int(ReportKind::JobOrders)
                              << QStringList{"Joborders", "Change filter", "Fuel pump",
                                             "Does not use running hours", "Signature:"};
        QTest::newRow("certificates")
            << int(ReportKind::Certificates)
            << QStringList{"Certificate Component List", "Hull certificate", "Class renewal"};
        QTest::newRow("suppliers")
            << int(ReportKind::Suppliers)
            << QStringList{"Supplier list", "Acme Marine", "post@acme.example"};
        QTest::newRow("parts") << int(ReportKind::SpareParts)
                               << QStringList{"Spare parts", "SN-77", "Filter element", "Page: 1"};
        QTest::newRow("counters") << int(ReportKind::RunningHours)
                                  << QStringList{"Mainlist running hours", "Main engine", "12345"};
        QTest::newRow("history") << int(ReportKind::CompletedJobs)
                                 << QStringList{"Completed jobs (history)", "Ola", "01.02.2026"};
    }
    void everyReportAsPdf() {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        TestDatabase t;
        fillRegister(t);
        ReportRequest request;
        request.kind = ReportKind(kind);
        request.jobOrders.dueBy = QDate(2026, 3, 15);
        // The range starts 01.01.2026, so the 01.02.2026 history entry from fillRegister lies
        // inside it.
        request.history = historyFilter(QDate(2026, 1, 1), QDate(2026, 3, 15));
        const ReportOutcome outcome = buildReport(t.db(), request, "15.03.2026");
        QVERIFY(outcome.status.ok());
        // Every report has rows here, so no empty message is expected; if one appears, its text is
        // shown.
        QVERIFY2(outcome.emptyMessage.isEmpty(), qPrintable(outcome.emptyMessage));
        const QString text = pdfText(outcome.document, t.folder());
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " in:\n" + text));
        // pdfinfo reads the file pdfText has just written, and its page-size line must name A4.
        QProcess info;
        info.start("pdfinfo", {t.folder() + "/report.pdf"});
        QVERIFY(info.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains("pts (A4)"));
    }
};

QTEST_MAIN(TestReportData)
#include "tst_reportdata.moc"
