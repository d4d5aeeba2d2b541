/*
 * Tests for the component tree and the detail reads shown beside it. RegisterBuilder fills a
 * TestDatabase with main and sub components, jobs, history, specifications and spare parts, and
 * ComponentTreeBuilder fills a QTreeWidget from it. outline flattens the tree into indented text,
 * so whole trees compare as string lists. The details::load* functions return Results holding row
 * ids and display cells. The tests pin down the row order, how dates and flags are shown, exact
 * number matching, and that every failed read carries a message. storedDateText checks the date
 * formatting on its own.
 */
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "app/ComponentDetails.h"
#include "app/ComponentNode.h"
#include "app/ComponentTreeBuilder.h"
#include "data/Dates.h"
#include "data/Sql.h"

#include <QTest>
#include <QTreeWidget>

// The tree as text, one line per node, indented by depth: what a user sees. A node with a
// tooltip (one shown away from its missing parent) ends in " *".
static QStringList outline(const QTreeWidget& tree) {
    QStringList lines;
    // The walker is a std::function so the lambda can call itself. It visits each node before its
    // children, in tree order, adding two spaces per level: at depth 2, "601.2.1 Rotor" becomes a
    // line starting with four spaces.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item,
                                                                int depth) {
        // Only whether a tooltip exists is marked, not its text.
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) +
                     (item->toolTip(0).isEmpty() ? QString() : QStringLiteral(" *"));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

class TestTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void buildsLevelsInTextOrder();
    void missingParentShowsUnderNearestAncestor_data();
    void missingParentShowsUnderNearestAncestor();
    void loopsStopAndNumbersMatchAsStored_data();
    void loopsStopAndNumbersMatchAsStored();
    void nodeDataTellsMainFromSub();
    void jobsTellKindByDueHours();
    void historyOldestFirstWithJobNames();
    void specificationAndSpareParts();
    void rowsBelongToTheExactNumber();
    void failedReadsAnswerTheirReason_data();
    void failedReadsAnswerTheirReason();
    void storedDateText_data();
    void storedDateText();
};

// The tree as built, or the reason it could not be, which no expected outline holds.
static QStringList build(TestDatabase& t) {
    QTreeWidget tree;
    // The returned Status converts to bool. On failure, the single "failed: …" line cannot equal
    // any expected outline.
    const Status built = ComponentTreeBuilder(t.db(), QIcon(), QIcon()).fill(&tree);
    return built ? outline(tree) : QStringList{"failed: " + built.message()};
}

// Main components come in numeric order (5, 12, 112, 601), each shown as its number, two spaces
// and its trimmed name, so an empty name gives "5  ". Sub components sort as text, so 601.10 comes
// before 601.2, and their names keep trailing spaces. 601.7.1 hangs under 601 because 601.7 is
// missing, and 999.1, with no main 999, goes to the top. Both are marked.
void TestTree::buildsLevelsInTextOrder() {
    TestDatabase t;
    RegisterBuilder(t)
        .main(601, "  Main engine  ")
        .main(112, "Certificates")
        .main(12, "Steering")
        .main(5, "")
        .sub("601.2", "601", "Turbo ")
        .sub("601.10", "601", "Pump")
        .sub("601.2.1", "601.2", "Rotor")
        .sub("12.3", "12", "Hydraulics")
        .sub("999.1", "999", "Orphan")
        .sub("601.7.1", "601.7", "Lost child");

    QCOMPARE(build(t),
             (QStringList{"5  ", "12  Steering", "  12.3 Hydraulics", "112  Certificates",
                          "601  Main engine", "  601.10 Pump", "  601.2 Turbo ",
                          "    601.2.1 Rotor", "  601.7.1 Lost child *", "999.1 Orphan *"}));
    // The mark names the parent that is missing.
    QTreeWidget tree;
    QVERIFY(ComponentTreeBuilder(t.db(), QIcon(), QIcon()).fill(&tree));
    // Top-level item 3 is 601, after 5, 12 and 112. Its child 2 follows 601.10 and 601.2, which
    // makes it the lost 601.7.1.
    QTreeWidgetItem* lost = tree.topLevelItem(3)->child(2);
    QCOMPARE(nodeData(lost)->SubNr, QString("601.7.1"));
    QVERIFY(lost->toolTip(0).contains("601.7 "));
}

// Sub components below main component 601 "Engine", each as {number, parent, name}, of
// which some name a parent that does not exist, and the tree they give.
void TestTree::missingParentShowsUnderNearestAncestor_data() {
    QTest::addColumn<QList<QStringList>>("subs");
    QTest::addColumn<QStringList>("shown");
    // Parent 601.9 does not exist, so the nearest existing level is main component 601 itself.
    QTest::newRow("under the main component") << QList<QStringList>{{"601.9.1", "601.9", "Lost"}}
                                              << QStringList{"601  Engine", "  601.9.1 Lost *"};
    QTest::newRow("under the nearest existing level, in number order")
        << QList<QStringList>{{"601.2", "601", "Pump"},
                              {"601.2.1", "601.2", "Impeller"},
                              {"601.2.5.1", "601.2.5", "Lost"},
                              {"601.2.9", "601.2", "Seal"}}
        << QStringList{"601  Engine", "  601.2 Pump", "    601.2.1 Impeller",
                       "    601.2.5.1 Lost *", "    601.2.9 Seal"};
    // The child is given before its parent. It still finds 601.9.1, so only the row whose own
    // parent is missing gets the mark.
    QTest::newRow("its own children follow it, unmarked")
        << QList<QStringList>{{"601.9.1.1", "601.9.1", "Child"}, {"601.9.1", "601.9", "Lost"}}
        << QStringList{"601  Engine", "  601.9.1 Lost *", "    601.9.1.1 Child"};
    // The missing parent is "601.a.1". Its nearest ancestor "601.a" is found as the stored
    // "601.A".
    QTest::newRow("numbers match without regard to case")
        << QList<QStringList>{{"601.A", "601", "Pump"}, {"601.a.1.1", "601.a.1", "Lost"}}
        << QStringList{"601  Engine", "  601.A Pump", "    601.a.1.1 Lost *"};
    // Neither 700 nor any level of it exists, so the row is placed at the top level.
    QTest::newRow("no ancestor at all: at the top") << QList<QStringList>{{"700.1", "700", "Lost"}}
                                                    << QStringList{"601  Engine", "700.1 Lost *"};
    // Two rows that name each other as parent: both reach the tree, and the build ends.
    QTest::newRow("a loop away from the tree")
        << QList<QStringList>{{"601.5", "601.6", "Five"}, {"601.6", "601.5", "Six"}}
        << QStringList{"601  Engine", "  601.5 Five *", "    601.6 Six", "      601.5 Five"};
}

void TestTree::missingParentShowsUnderNearestAncestor() {
    QFETCH(QList<QStringList>, subs);
    QFETCH(QStringList, shown);
    TestDatabase t;
    RegisterBuilder r(t);
    r.main(601, "Engine");
    for (const QStringList& sub : subs)
        r.sub(sub[0], sub[1], sub[2]);
    QCOMPARE(build(t), shown);
}

// Sub components below main component 601 "Engine", each as {number, parent, name}, and
// the tree they give.
void TestTree::loopsStopAndNumbersMatchAsStored_data() {
    QTest::addColumn<QList<QStringList>>("subs");
    QTest::addColumn<QStringList>("shown");
    // A sub component given its main component's number, and a branch that leads back to
    // one of its own ancestors: each would make a level-by-level build run forever.
    QTest::newRow("repeated number shown once, not descended")
        << QList<QStringList>{{"601", "601", "Same as main"},
                              {"601.1", "601", "Pump"},
                              {"601.1.1", "601.1", "Impeller"},
                              {"601.1", "601.1.1", "Loop back"}}
        << QStringList{"601  Engine", "  601 Same as main", "  601.1 Pump", "    601.1.1 Impeller",
                       "      601.1 Loop back"};
    // Parents are found, siblings ordered and loops stopped as the number columns compare:
    // without regard to case.
    QTest::newRow("numbers match without regard to case")
        << QList<QStringList>{{"601.B", "601", "Pump B"},
                              {"601.a", "601", "Pump A"},
                              {"601.a.1", "601.A", "Impeller"},
                              {"601.A", "601.a.1", "Loop back"}}
        << QStringList{"601  Engine", "  601.a Pump A", "    601.a.1 Impeller",
                       "      601.A Loop back", "  601.B Pump B"};
}

// The body is the same as the missing-parent test. Only the data rows differ.
void TestTree::loopsStopAndNumbersMatchAsStored() {
    QFETCH(QList<QStringList>, subs);
    QFETCH(QStringList, shown);
    TestDatabase t;
    RegisterBuilder r(t);
    r.main(601, "Engine");
    for (const QStringList& sub : subs)
        r.sub(sub[0], sub[1], sub[2]);
    QCOMPARE(build(t), shown);
}

// nodeData gives the TData held by a tree item: a main node has only MainNr, while a sub node also
// carries SubNr and NodeName and reports isSub.
void TestTree::nodeDataTellsMainFromSub() {
    TestDatabase t;
    RegisterBuilder(t).main(12, "Steering").sub("12.3", "12", "Pump");
    QTreeWidget tree;
    QVERIFY(ComponentTreeBuilder(t.db(), QIcon(), QIcon()).fill(&tree));
    const TData* main = nodeData(tree.topLevelItem(0));
    const TData* sub = nodeData(tree.topLevelItem(0)->child(0));
    QVERIFY(main && sub);
    QCOMPARE(main->MainNr, QString("12"));
    QVERIFY(!main->isSub());
    QCOMPARE(sub->MainNr, QString("12"));
    QCOMPARE(sub->SubNr, QString("12.3"));
    QCOMPARE(sub->NodeName, QString("Pump"));
    QVERIFY(sub->isSub());
}

void TestTree::jobsTellKindByDueHours() {
    TestDatabase t;
    RegisterBuilder r(t);
    // The arguments are the component, the job name, the due date, the interval and its unit,
    // followed by extra columns to set.
    r.calendarJob("601.2", "Filter", "2026-04-01", 6, "Mnds", {{"JobbType", "Ser"}});
    // Marked as a calendar job, but its due hours make it a running-hour job.
    r.calendarJob("601.2", "Bearings", QVariant(), QVariant(), "Mnds",
                  {{"JobbType", "Kon"}, {"GangTForfall", 250}, {"IntrvGangTimer", 500}});
    r.calendarJob("601.2", "Survey", "2026-05-02 14:30:00", 2, "Years", {{"JobbType", "Bes"}});

    const Result<details::JobRows> jobs = details::loadJobs(t.db(), "601.2");
    QVERIFY(jobs);
    // The ids come back as text, in the order the jobs were added.
    QCOMPARE(jobs->ids, (QStringList{"1", "2", "3"}));
    // The cells are type, name, due date as dd.MM.yyyy, due hours, interval hours and calendar
    // interval as "N unit". A "-" marks each column that does not apply to the job's kind.
    QCOMPARE(jobs->cells[0], (QStringList{"Ser", "Filter", "01.04.2026", "-", "-", "6 Mnds"}));
    // Due hours of 250 make "Bearings" a running-hour job: its hours columns are filled, and the
    // date and the "Mnds" interval show as "-".
    QCOMPARE(jobs->cells[1], (QStringList{"Kon", "Bearings", "-", "250", "500", "-"}));
    // A stored time of day is kept in the text, while due.dueDate below holds only the date.
    QCOMPARE(jobs->cells[2],
             (QStringList{"Bes", "Survey", "02.05.2026 14:30:00", "-", "-", "2 Years"}));
    // What each row's plan needs comes with it, row by row.
    QCOMPARE(jobs->jobs.size(), 3);
    QCOMPARE(jobs->jobs[0].id, 1);
    QCOMPARE(jobs->jobs[0].due.dueDate, QDate(2026, 4, 1));
    QCOMPARE(jobs->jobs[1].due.dueHours, 250);
    QVERIFY(!jobs->jobs[1].due.dueDate.isValid());
    QCOMPARE(jobs->jobs[2].due.dueDate, QDate(2026, 5, 2));
    QCOMPARE(jobs->jobs[2].due.isDateJob, true);
}

void TestTree::historyOldestFirstWithJobNames() {
    TestDatabase t;
    RegisterBuilder r(t);
    // job returns the new job's id, which the history rows below refer to.
    const qint64 job = r.job("601.2", {{"JobbType", "Ser"}, {"Jobbordre", "Filter"}});
    auto done = [&r](const QVariant& jobId, const char* info, const char* who, const char* date,
                     const QVariant& hours) {
        r.history("601.2", {{"JobbID", jobId},
                            {"InfoHBleG", info},
                            {"HvemGJ", who},
                            {"DatoUFRT", date},
                            {"GTUtfoert", hours}});
    };
    done(job, "Newest", "Ann", "2025-10-01", "  ");
    done(77, "Job gone", "Bob", "2024-01-05", "1200");
    done(job, "Middle", "Cid", "2025-03-02", QVariant());

    const Result<details::Rows> history = details::loadHistory(t.db(), "601.2");
    QVERIFY(history);
    // The rows are ordered by date, oldest first: id 2 (2024-01-05), id 3 (2025-03-02), id 1
    // (2025-10-01).
    QCOMPARE(history->ids, (QStringList{"2", "3", "1"}));
    // The cells are info, who, date, hours, job name and job type. Job 77 does not exist, so its
    // name and type are empty, and the hours text "1200" is kept as stored.
    QCOMPARE(history->cells[0], (QStringList{"Job gone", "Bob", "05.01.2024", "1200", "", ""}));
    // A null hours value and a blank one ("  ", in the newest row) both show as "-".
    QCOMPARE(history->cells[1], (QStringList{"Middle", "Cid", "02.03.2025", "-", "Filter", "Ser"}));
    QCOMPARE(history->cells[2], (QStringList{"Newest", "Ann", "01.10.2025", "-", "Filter", "Ser"}));
}

void TestTree::specificationAndSpareParts() {
    TestDatabase t;
    // With no specification row the read still succeeds, and the fields are empty.
    QCOMPARE(details::loadSpecification(t.db(), "601.2")->critical, QString());
    RegisterBuilder r(t);
    r.specification("601.2", {{"SerieNr", "S-1"},
                              {"Fabrikat", "ABB"},
                              {"KriftiskFSikkerhet", 1},
                              {"DivInfo", "line one\nline two"}});
    const Result<details::Specification> specification =
        details::loadSpecification(t.db(), "601.2");
    QVERIFY(specification);
    QCOMPARE(specification->serial, QString("S-1"));
    QCOMPARE(specification->make, QString("ABB"));
    // KriftiskFSikkerhet 1 is shown as "Yes", and the info text keeps its line break.
    QCOMPARE(specification->critical, QString("Yes"));
    QCOMPARE(specification->info, QString("line one\nline two"));

    r.part("601.2", {{"Navn", "Gasket"},
                     {"SerieNr", "G1"},
                     {"Type", "Rubber"},
                     {"Fabrikat", "ABB"},
                     {"KFSikkerhet", 0}});
    r.part("601.2", {{"Navn", "Valve"},
                     {"SerieNr", "V1"},
                     {"Type", "Steel"},
                     {"Fabrikat", "MAN"},
                     {"KFSikkerhet", 1}});
    const Result<details::Rows> parts = details::loadSpareParts(t.db(), "601.2");
    QVERIFY(parts);
    QCOMPARE(parts->ids, (QStringList{"1", "2"}));
    // The cells are name, serial, type, make and the KFSikkerhet flag, with 0 shown as "No" and 1
    // as "Yes".
    QCOMPARE(parts->cells[0], (QStringList{"Gasket", "G1", "Rubber", "ABB", "No"}));
    QCOMPARE(parts->cells[1].last(), QString("Yes"));
}

void TestTree::rowsBelongToTheExactNumber() {
    TestDatabase t;
    // Numbers that share a prefix with 601 or 601.2 are added on purpose.
    for (const char* number : {"601", "601.2", "6012", "601.2.1"})
        RegisterBuilder(t).job(number, {{"Jobbordre", number}});
    // Only the exact number matches: 601 gets one row, not 601.2, 6012 or 601.2.1.
    QCOMPARE(details::loadJobs(t.db(), "601")->cells.size(), 1);
    QCOMPARE(details::loadJobs(t.db(), "601")->cells[0][1], QString("601"));
    QCOMPARE(details::loadJobs(t.db(), "601.2")->cells[0][1], QString("601.2"));
    // An empty number matches no row at all.
    QVERIFY(details::loadJobs(t.db(), "")->ids.isEmpty());
}

// Which of the four tab reads succeed for 601.2: specification, jobs, history, parts.
static QList<bool> readsThatSucceed(const QSqlDatabase& db) {
    QList<bool> succeeded;
    // A generic lambda, because each load returns a different Result type. A failed read without a
    // message fails the test.
    auto note = [&succeeded](const auto& read) {
        succeeded << read.ok();
        if (!read.ok() && read.message().isEmpty())
            QTest::qFail("a failed read without a reason", __FILE__, __LINE__);
    };
    note(details::loadSpecification(db, "601.2"));
    note(details::loadJobs(db, "601.2"));
    note(details::loadHistory(db, "601.2"));
    note(details::loadSpareParts(db, "601.2"));
    return succeeded;
}

void TestTree::failedReadsAnswerTheirReason_data() {
    // "-" drops nothing, a table name drops that table, and an empty value closes the connection.
    QTest::addColumn<QString>("dropped"); // empty: the connection is closed instead
    QTest::addColumn<QList<bool>>("succeeded");
    QTest::newRow("nothing broken") << "-" << QList<bool>{true, true, true, true};
    QTest::newRow("specifications") << "Spesifikasjoner" << QList<bool>{false, true, true, true};
    // History names its jobs, so it fails with them.
    QTest::newRow("jobs") << "Jobber" << QList<bool>{true, false, false, true};
    // Dropping Historikk breaks only the history read, because jobs do not depend on it.
    QTest::newRow("history") << "Historikk" << QList<bool>{true, true, false, true};
    QTest::newRow("spare parts") << "ResDeler" << QList<bool>{true, true, true, false};
    QTest::newRow("closed connection") << "" << QList<bool>{false, false, false, false};
}

// Every read below uses this handle.
void TestTree::failedReadsAnswerTheirReason() {
    QFETCH(QString, dropped);
    QFETCH(QList<bool>, succeeded);
    TestDatabase t;
    QSqlDatabase db = t.db();
    // QSqlDatabase copies share one connection, so closing db also closes the one the TestDatabase
    // uses.
    if (dropped.isEmpty())
        db.close();
    else if (dropped != "-")
        QVERIFY(sql::run(db, "DROP TABLE " + dropped));
    QCOMPARE(readsThatSucceed(db), succeeded);
}

void TestTree::storedDateText_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    // A date with no time part is shown as dd.MM.yyyy.
    QTest::newRow("date") << QVariant("2026-03-15") << "15.03.2026";
    // A stored midnight is dropped, so it shows the same as a bare date.
    QTest::newRow("midnight") << QVariant("2026-03-15 00:00:00") << "15.03.2026";
    QTest::newRow("time of day") << QVariant("2026-03-15 08:05:09") << "15.03.2026 08:05:09";
    // A null value gives an empty string, not a placeholder.
    QTest::newRow("null") << QVariant() << "";
}

void TestTree::storedDateText() {
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QCOMPARE(dates::isoToTextWithTime(stored), shown);
}

QTEST_MAIN(TestTree)
#include "tst_tree.moc"
