#include "TestEnvironment.h"
#include "app/ComponentDetails.h"
#include "app/ComponentNode.h"
#include "app/ComponentTreeBuilder.h"
#include "data/Sql.h"

#include <QTest>
#include <QTreeWidget>

// The tree as text, one line per node, indented by depth: what a user sees.
static QStringList outline(const QTreeWidget& tree) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item,
                                                                int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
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

    void buildsLevelsInTextOrderWithoutOrphans();
    void repeatedNumberIsShownOnceAndNotDescended();
    void numbersMatchWithoutRegardToCase();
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

static void addSub(TestDatabase& t, const QString& main, const QString& number, const QString& name,
                   const QString& parent) {
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
             {main, number, name, parent});
}

static QStringList build(TestDatabase& t) {
    QTreeWidget tree;
    ComponentTreeBuilder(t.db(), QIcon(), QIcon()).fill(&tree);
    return outline(tree);
}

void TestTree::buildsLevelsInTextOrderWithoutOrphans() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "  Main engine  "});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {112, "Certificates"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {12, "Steering"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {5, ""});
    addSub(t, "601", "601.2", "Turbo ", "601");
    addSub(t, "601", "601.10", "Pump", "601");
    addSub(t, "601", "601.2.1", "Rotor", "601.2");
    addSub(t, "12", "12.3", "Hydraulics", "12");
    addSub(t, "999", "999.1", "Orphan", "999");
    addSub(t, "601", "601.7.1", "Lost child", "601.7");

    QCOMPARE(build(t), (QStringList{"5  ", "12  Steering", "  12.3 Hydraulics", "112  Certificates",
                                    "601  Main engine", "  601.10 Pump", "  601.2 Turbo ",
                                    "    601.2.1 Rotor"}));
}

void TestTree::repeatedNumberIsShownOnceAndNotDescended() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    // A sub component given its main component's number, and a branch that leads back to
    // one of its own ancestors: each would make a level-by-level build run forever.
    addSub(t, "601", "601", "Same as main", "601");
    addSub(t, "601", "601.1", "Pump", "601");
    addSub(t, "601", "601.1.1", "Impeller", "601.1");
    addSub(t, "601", "601.1", "Loop back", "601.1.1");

    QCOMPARE(build(t), (QStringList{"601  Engine", "  601 Same as main", "  601.1 Pump",
                                    "    601.1.1 Impeller", "      601.1 Loop back"}));
}

// Parents are found, siblings ordered and loops stopped as the number columns compare:
// without regard to case.
void TestTree::numbersMatchWithoutRegardToCase() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    addSub(t, "601", "601.B", "Pump B", "601");
    addSub(t, "601", "601.a", "Pump A", "601");
    addSub(t, "601", "601.a.1", "Impeller", "601.A");
    addSub(t, "601", "601.A", "Loop back", "601.a.1");

    QCOMPARE(build(t), (QStringList{"601  Engine", "  601.a Pump A", "    601.a.1 Impeller",
                                    "      601.A Loop back", "  601.B Pump B"}));
}

void TestTree::nodeDataTellsMainFromSub() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {12, "Steering"});
    addSub(t, "12", "12.3", "Pump", "12");
    QTreeWidget tree;
    ComponentTreeBuilder(t.db(), QIcon(), QIcon()).fill(&tree);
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
    const QStringList columns{"UNDERCOMPN", "IsDateJob",    "JobbType",
                              "Jobbordre",  "ForfDato",     "IntrvDato",
                              "AarMnd",     "GangTForfall", "IntrvGangTimer"};
    t.insert("Jobber", columns, {"601.2", 1, "Ser", "Filter", "2026-04-01", 6, "Mnds", 0, 0});
    // Marked as a calendar job, but its due hours make it a running-hour job.
    t.insert("Jobber", columns,
             {"601.2", 1, "Kon", "Bearings", QVariant(), QVariant(), "Mnds", 250, 500});
    t.insert("Jobber", columns,
             {"601.2", 1, "Bes", "Survey", "2026-05-02 14:30:00", 2, "Years", 0, 0});

    const Result<details::Rows> jobs = details::loadJobs(t.db(), "601.2");
    QVERIFY(jobs);
    QCOMPARE(jobs->ids, (QStringList{"1", "2", "3"}));
    QCOMPARE(jobs->cells[0], (QStringList{"Ser", "Filter", "01.04.2026", "-", "-", "6 Mnds"}));
    QCOMPARE(jobs->cells[1], (QStringList{"Kon", "Bearings", "-", "250", "500", "-"}));
    QCOMPARE(jobs->cells[2],
             (QStringList{"Bes", "Survey", "02.05.2026 14:30:00", "-", "-", "2 Years"}));
}

void TestTree::historyOldestFirstWithJobNames() {
    TestDatabase t;
    t.insert("Jobber", {"UNDERCOMPN", "JobbType", "Jobbordre"}, {"601.2", "Ser", "Filter"});
    const QStringList columns{"JobbID", "UNDERCOMPN", "InfoHBleG",
                              "HvemGJ", "DatoUFRT",   "GTUtfoert"};
    t.insert("Historikk", columns, {1, "601.2", "Newest", "Ann", "2025-10-01", "  "});
    t.insert("Historikk", columns, {77, "601.2", "Job gone", "Bob", "2024-01-05", "1200"});
    t.insert("Historikk", columns, {1, "601.2", "Middle", "Cid", "2025-03-02", QVariant()});

    const Result<details::Rows> history = details::loadHistory(t.db(), "601.2");
    QVERIFY(history);
    QCOMPARE(history->ids, (QStringList{"2", "3", "1"}));
    QCOMPARE(history->cells[0], (QStringList{"Job gone", "Bob", "05.01.2024", "1200", "", ""}));
    QCOMPARE(history->cells[1], (QStringList{"Middle", "Cid", "02.03.2025", "-", "Filter", "Ser"}));
    QCOMPARE(history->cells[2], (QStringList{"Newest", "Ann", "01.10.2025", "-", "Filter", "Ser"}));
}

void TestTree::specificationAndSpareParts() {
    TestDatabase t;
    QCOMPARE(details::loadSpecification(t.db(), "601.2")->critical, QString());
    t.insert("Spesifikasjoner",
             {"UnderKompNr", "SerieNr", "Fabrikat", "KriftiskFSikkerhet", "DivInfo"},
             {"601.2", "S-1", "ABB", 1, "line one\nline two"});
    const Result<details::Specification> specification =
        details::loadSpecification(t.db(), "601.2");
    QVERIFY(specification);
    QCOMPARE(specification->serial, QString("S-1"));
    QCOMPARE(specification->make, QString("ABB"));
    QCOMPARE(specification->critical, QString("Yes"));
    QCOMPARE(specification->info, QString("line one\nline two"));

    const QStringList columns{"UnderCompN", "Navn", "SerieNr", "Type", "Fabrikat", "KFSikkerhet"};
    t.insert("ResDeler", columns, {"601.2", "Gasket", "G1", "Rubber", "ABB", 0});
    t.insert("ResDeler", columns, {"601.2", "Valve", "V1", "Steel", "MAN", 1});
    const Result<details::Rows> parts = details::loadSpareParts(t.db(), "601.2");
    QVERIFY(parts);
    QCOMPARE(parts->ids, (QStringList{"1", "2"}));
    QCOMPARE(parts->cells[0], (QStringList{"Gasket", "G1", "Rubber", "ABB", "No"}));
    QCOMPARE(parts->cells[1].last(), QString("Yes"));
}

void TestTree::rowsBelongToTheExactNumber() {
    TestDatabase t;
    for (const char* number : {"601", "601.2", "6012", "601.2.1"})
        t.insert("Jobber", {"UNDERCOMPN", "Jobbordre"}, {number, number});
    QCOMPARE(details::loadJobs(t.db(), "601")->cells.size(), 1);
    QCOMPARE(details::loadJobs(t.db(), "601")->cells[0][1], QString("601"));
    QCOMPARE(details::loadJobs(t.db(), "601.2")->cells[0][1], QString("601.2"));
    QVERIFY(details::loadJobs(t.db(), "")->ids.isEmpty());
}

// Which of the four tab reads succeed for 601.2: specification, jobs, history, parts.
static QList<bool> readsThatSucceed(const QSqlDatabase& db) {
    QList<bool> succeeded;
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
    QTest::addColumn<QString>("dropped"); // empty: the connection is closed instead
    QTest::addColumn<QList<bool>>("succeeded");
    QTest::newRow("nothing broken") << "-" << QList<bool>{true, true, true, true};
    QTest::newRow("specifications") << "Spesifikasjoner" << QList<bool>{false, true, true, true};
    // History names its jobs, so it fails with them.
    QTest::newRow("jobs") << "Jobber" << QList<bool>{true, false, false, true};
    QTest::newRow("history") << "Historikk" << QList<bool>{true, true, false, true};
    QTest::newRow("spare parts") << "ResDeler" << QList<bool>{true, true, true, false};
    QTest::newRow("closed connection") << "" << QList<bool>{false, false, false, false};
}

void TestTree::failedReadsAnswerTheirReason() {
    QFETCH(QString, dropped);
    QFETCH(QList<bool>, succeeded);
    TestDatabase t;
    QSqlDatabase db = t.db();
    if (dropped.isEmpty())
        db.close();
    else if (dropped != "-")
        QVERIFY(sql::run(db, "DROP TABLE " + dropped));
    QCOMPARE(readsThatSucceed(db), succeeded);
}

void TestTree::storedDateText_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << QVariant("2026-03-15") << "15.03.2026";
    QTest::newRow("midnight") << QVariant("2026-03-15 00:00:00") << "15.03.2026";
    QTest::newRow("time of day") << QVariant("2026-03-15 08:05:09") << "15.03.2026 08:05:09";
    QTest::newRow("null") << QVariant() << "";
}

void TestTree::storedDateText() {
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QCOMPARE(details::storedDateText(stored), shown);
}

QTEST_MAIN(TestTree)
#include "tst_tree.moc"
