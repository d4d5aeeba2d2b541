/*
 * Drives TMainForm against a TestDatabase built with RegisterBuilder, then breaks or changes the
 * stored data underneath it by dropping tables, closing the connection or adding rows directly. It
 * then checks what the detail tabs, the component tree and the recorded message boxes show.
 * TurboShown gives each test the form with component 601.2 already shown and one row on each tab.
 * Its show() reruns the select-and-show reads, and form.apply(CommandResult) runs the refill that
 * a command's answer triggers. The database and the recorder are declared before the form, so both
 * exist when the form is built and first shown.
 */
#include "MessageBoxRecorder.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "components/TViewJobsFrm.h"
#include "data/Sql.h"
#include "search/PlanTint.h"
#include "ui/CommandResult.h"
#include "ui/KeyedList.h"
#include "users/UserStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// The detail tabs and the tree when their reads fail: the user is told, and nothing passes
// for empty or keeps the rows shown before. And what a command changed reaches the tabs
// only when it is the shown component's.
class TestDetailTabs : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test function, so every test below works under the same pinned
    // environment.
    void initTestCase() { pinTestEnvironment(); }

    void aFailedReadIsShownAndEmptiesOnlyItsTab();
    void aRefillReportsItsFailedReads();
    void aClosedConnectionIsOneErrorForAllTabs();
    void aFailedTreeReadIsShownAndEmptiesTheTree_data();
    void aFailedTreeReadIsShownAndEmptiesTheTree();
    void changesAreShownForTheShownComponent_data();
    void changesAreShownForTheShownComponent();
    void jobsTabAndComponentListShowAJobAlike_data();
    void jobsTabAndComponentListShowAJobAlike();
    void postponementsAndSignaturesAreShown();
};

// The main window showing component 601.2, which has a row on every tab.
struct TurboShown {
    // Builds 601 Engine with sub component 601.2 Turbo and gives 601.2 one calendar job, a history
    // entry tied to that job, one spare part and a specification with serial S-1. The tree is
    // built only after all rows exist, so the first show() reads a row for every tab.
    TurboShown() {
        RegisterBuilder(t).main(601, "Engine").sub("601.2", "601", "Turbo");
        // calendarJob returns the new job's ID, which the history entry below uses in its JobbID
        // column.
        const qint64 job =
            RegisterBuilder(t).calendarJob("601.2", "Filter", "2026-04-01", 6, "Mnds");
        RegisterBuilder(t).history("601.2", {{"JobbID", job}, {"InfoHBleG", "Changed"}});
        RegisterBuilder(t).part("601.2", {{"Navn", "Gasket"}});
        RegisterBuilder(t).specification("601.2", {{"SerieNr", "S-1"}});
        form.BuildTree();
        show();
    }
    // Selects 601.2 in the tree and reads all of its tabs again. Tests call it after changing the
    // database, to rerun every tab's read.
    void show() {
        form.SelectNodeByNumber("601.2", true);
        form.ShowSelectedComponent();
    }
    // Declared first because members are constructed in order and the form's initializer takes
    // t.data() and t.folder().
    TestDatabase t;
    // Collects every message box the form raises. Tests check it with calls(), single() and
    // texts().
    MessageBoxRecorder boxes;
    TMainForm form{t.data(), Settings(t.folder())};
};

// On a clean start there is no box and one spare part. After ResDeler is dropped, show() must
// raise one critical box and clear the spare parts list instead of keeping Gasket. Every other tab
// must still be filled by its own read.
void TestDetailTabs::aFailedReadIsShownAndEmptiesOnlyItsTab() {
    TurboShown s;
    QVERIFY(s.boxes.calls().isEmpty());
    QCOMPARE(ui::keys(sparePartsOf(&s.form)).size(), 1);

    QVERIFY(sql::run(s.t.db(), "DROP TABLE ResDeler"));
    s.show();
    const ui::MessageBoxCall box = s.boxes.single();
    QCOMPARE(box.caption, QString("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The box text opens with the tab's own sentence and a line break. The rest of the text is
    // checked only for the dropped table's name.
    QVERIFY2(box.text.startsWith("The spare parts could not be read.\n"), qPrintable(box.text));
    QVERIFY2(box.text.contains("ResDeler"), qPrintable(box.text));
    // Zero rows, not the Gasket row shown before the failure.
    QCOMPARE(sparePartsOf(&s.form)->topLevelItemCount(), 0);
    QCOMPARE(ui::keys(jobsOf(&s.form)).size(), 1);
    QCOMPARE(ui::keys(historyOf(&s.form)).size(), 1);
    // The specification is read separately and is untouched: its serial is still S-1.
    QCOMPARE(child<QLabel>(&s.form, "SpecSerial")->text(), QString("S-1"));
}

// apply() rereads the tabs named in result.changed without a new selection. Only the failing
// history read is reported, and the jobs tab keeps its one row.
void TestDetailTabs::aRefillReportsItsFailedReads() {
    TurboShown s;
    QVERIFY(sql::run(s.t.db(), "DROP TABLE Historikk"));
    ui::CommandResult result;
    // Both flags are set, so the test shows that one failing refill neither stops nor empties the
    // other.
    result.changed = ui::Data::Jobs | ui::Data::History;
    s.form.apply(result);
    // On failure, the joined texts of all recorded boxes show what was raised instead.
    QVERIFY2(s.boxes.single().text.startsWith("The history could not be read.\n"),
             qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(historyOf(&s.form)->topLevelItemCount(), 0);
    QCOMPARE(ui::keys(jobsOf(&s.form)).size(), 1);
}

// With the connection closed, every tab's read fails. The four failures are gathered into one box,
// and every list and the serial label are cleared.
void TestDetailTabs::aClosedConnectionIsOneErrorForAllTabs() {
    TurboShown s;
    // QSqlDatabase copies are handles to the same named connection, so closing this copy closes
    // the one the form reads through.
    QSqlDatabase db = s.t.db();
    db.close();
    s.show();
    const QString text = s.boxes.single().text;
    for (const char* what : {"The specification", "The jobs", "The history", "The spare parts"})
        QVERIFY2(text.contains(QString(what) + " could not be read."), qPrintable(text));
    for (QTreeWidget* list : {jobsOf(&s.form), historyOf(&s.form), sparePartsOf(&s.form)})
        QCOMPARE(list->topLevelItemCount(), 0);
    // Empty, not S-1: the label is cleared like the lists.
    QCOMPARE(child<QLabel>(&s.form, "SpecSerial")->text(), QString());
}

// One row per table behind the tree; each row drops one of them in turn.
void TestDetailTabs::aFailedTreeReadIsShownAndEmptiesTheTree_data() {
    QTest::addColumn<QString>("dropped");
    QTest::newRow("main components") << "HovedComp";
    QTest::newRow("sub components") << "UnderComp";
}

void TestDetailTabs::aFailedTreeReadIsShownAndEmptiesTheTree() {
    QFETCH(QString, dropped);
    TurboShown s;
    QVERIFY(sql::run(s.t.db(), "DROP TABLE " + dropped));
    // As after a restore or the sub-component editor: the tree is read anew.
    ui::CommandResult result;
    // Rebuild makes apply() read the whole tree anew; result.changed stays at its default.
    result.tree.kind = ui::TreeChange::Kind::Rebuild;
    s.form.apply(result);
    const QString text = s.boxes.single().text;
    QVERIFY2(text.startsWith("The components could not be read.\n"), qPrintable(text));
    QVERIFY2(text.contains(dropped), qPrintable(text));
    // The tree is emptied instead of keeping the 601 and 601.2 nodes that BuildTree read at the
    // start.
    QCOMPARE(treeOf(&s.form)->topLevelItemCount(), 0);
}

// A job is added to 601.2 behind the window's back; a command then answers that the jobs
// of `component` changed.
void TestDetailTabs::changesAreShownForTheShownComponent_data() {
    // An empty optional means the command named no component.
    QTest::addColumn<std::optional<QString>>("component");
    QTest::addColumn<int>("jobsShown");
    QTest::newRow("the shown component") << std::optional<QString>("601.2") << 2;
    // 601 is the parent of the shown 601.2. A change reported for it leaves the jobs tab as first
    // read, with the Filter job only.
    QTest::newRow("another component") << std::optional<QString>("601") << 1;
    // With no component named, the tab is refilled, as it is for the shown component itself.
    QTest::newRow("any component") << std::optional<QString>() << 2;
}

void TestDetailTabs::changesAreShownForTheShownComponent() {
    QFETCH(std::optional<QString>, component);
    QFETCH(int, jobsShown);
    TurboShown s;
    // Added straight to the database after the form has read its tabs, so the form learns of it
    // only through apply().
    RegisterBuilder(s.t).calendarJob("601.2", "Belt", "2026-05-01", 6, "Mnds");
    ui::CommandResult result;
    result.changed = ui::Data::Jobs;
    result.component = component;
    s.form.apply(result);
    // 2 when the refill ran (Filter and Belt), 1 when the tab still shows what it read at the
    // start.
    QCOMPARE(jobsOf(&s.form)->topLevelItemCount(), jobsShown);
    QVERIFY(s.boxes.calls().isEmpty());
}

// The two lists of a component's jobs, the Jobs tab and the component list's job view,
// show the same stored job with the same texts.
void TestDetailTabs::jobsTabAndComponentListShowAJobAlike_data() {
    using Fields = RegisterBuilder::Fields;
    // Each row gives the stored job columns and the six texts that the first row must show in both
    // lists.
    QTest::addColumn<Fields>("stored");
    QTest::addColumn<QStringList>("shown");
    const Fields calendar{{"JobbType", "Kla"}, {"Jobbordre", "Filter"}, {"IsDateJob", 1},
                          {"GangTForfall", 0}, {"IntrvDato", 6},        {"AarMnd", "Mnds"}};
    // Copies fields and, for each column in more, removes any entry for that column and appends
    // the new value, so a row overrides calendar instead of holding a column twice. Example:
    // with(calendar, {{"GangTForfall", 250}}) drops GangTForfall 0 and appends GangTForfall 250 at
    // the end.
    const auto with = [](Fields fields, const Fields& more) {
        for (const auto& [column, value] : more) {
            const auto same = [&column](const auto& field) { return field.first == column; };
            fields.removeIf(same);
            fields.append({column, value});
        }
        return fields;
    };
    // A date without a time of day is shown as day.month.year alone.
    QTest::newRow("calendar") << with(calendar, {{"ForfDato", "2026-04-01"}})
                              << QStringList{"Kla", "Filter", "01.04.2026", "-", "-", "6 Mnds"};
    // A stored time of day other than midnight is kept in the shown date.
    QTest::newRow("stored time of day")
        << with(calendar, {{"ForfDato", "2026-05-02 14:30:00"}})
        << QStringList{"Kla", "Filter", "02.05.2026 14:30:00", "-", "-", "6 Mnds"};
    // Midnight is shown as the bare date, the same as a date stored without a time.
    QTest::newRow("stored midnight")
        << with(calendar, {{"ForfDato", "2026-05-02 00:00:00"}})
        << QStringList{"Kla", "Filter", "02.05.2026", "-", "-", "6 Mnds"};
    // A running-hours job shows due hours 1500 and the interval 500 with its spaces trimmed. The
    // date and calendar-interval cells show a dash, whatever AarMnd holds.
    QTest::newRow("running hours")
        << Fields{{"JobbType", "Ser"},    {"Jobbordre", "Oil"},        {"IsDateJob", 0},
                  {"GangTForfall", 1500}, {"IntrvGangTimer", " 500 "}, {"AarMnd", "Mnds"}}
        << QStringList{"Ser", "Oil", "-", "1500", "500", "-"};
    // Due hours decide what the lists show, whatever IsDateJob says.
    QTest::newRow("due hours on a date job")
        << with(calendar, {{"ForfDato", "2026-04-01"}, {"GangTForfall", 250}})
        << QStringList{"Kla", "Filter", "-", "250", "", "-"};
}

// Builds its own register instead of using TurboShown, so the row's job is the only one. The same
// first-row texts must come out of the main form's Jobs tab and out of a TViewJobsFrm opened for
// 601.2.
void TestDetailTabs::jobsTabAndComponentListShowAJobAlike() {
    QFETCH(RegisterBuilder::Fields, stored);
    QFETCH(QStringList, shown);
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine").sub("601.2", "601", "Turbo");
    RegisterBuilder(t).job("601.2", stored);
    // Reads the six compared cells of the top row. An empty list gives an empty list, which fails
    // the comparison with any row's six texts.
    const auto firstRow = [](const QTreeWidget* list) {
        QStringList cells;
        if (list->topLevelItemCount() == 0)
            return cells;
        for (int column = 0; column < 6; ++column)
            cells << list->topLevelItem(0)->text(column);
        return cells;
    };
    TMainForm form(t.data(), Settings(t.folder()));
    form.BuildTree();
    form.SelectNodeByNumber("601.2", true);
    form.ShowSelectedComponent();
    QCOMPARE(firstRow(jobsOf(&form)), shown);
    // Made with no parent on the stack, so it is destroyed when the test returns.
    TViewJobsFrm view(t.data(), "601.2", "Turbo", nullptr);
    QCOMPARE(firstRow(view.JobsList), shown);
}

// Generates main() to run every private slot of TestDetailTabs. The moc include follows because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDetailTabs)
#include "tst_detailtabs.moc"

// A postponed job is marked in the Jobs tab; the History tab's "Signed" column and its
// "Sign history.." button appear once the register has users.
void TestDetailTabs::postponementsAndSignaturesAreShown() {
    // Before anything is added, the Signed column and the sign button are hidden and the job is
    // not marked. The test then adds a postponement for the shown job, a first user and a
    // signature on the history entry. After show() it expects the mark, an icon in the jobs' last
    // column, the Signed column filled, and the button.
    TurboShown s;
    QTreeWidget* history = historyOf(&s.form);
    // The Signed column is the history list's last one, as the header check confirms.
    const int signedColumn = history->columnCount() - 1;
    QCOMPARE(history->headerItem()->text(signedColumn), QString("Signed"));
    QVERIFY(history->isColumnHidden(signedColumn));
    auto* signButton = child<QPushButton>(&s.form, "btnSignHistory");
    QVERIFY(signButton->isHidden());
    QVERIFY(!search::shownPostponed(jobsOf(&s.form)->topLevelItem(0)));

    // The row keys are the database IDs, so the rows inserted below refer to the shown job and
    // history entry.
    const qint64 job = ui::keys(jobsOf(&s.form)).constFirst().toLongLong();
    const qint64 entry = ui::keys(history).constFirst().toLongLong();
    s.t.insert("Utsettelser", {"JobbID", "GammelForfDato", "NyForfDato", "Grunn", "Tidspunkt"},
               {job, "2026-03-20", "2026-04-01", "At sea", "2026-03-15 09:00:00"});
    // A user must exist in the register for the Signed column and the button to appear. The
    // returned result is checked with ok().
    QVERIFY(
        users::addUser(s.t.db(), "Kari Nordmann", users::Role::ChiefEngineer, "long enough").ok());
    s.t.insert("HistorikkSignatur", {"HistorikkID", "Hvem", "Tidspunkt"},
               {entry, "Kari Nordmann", "2026-03-15 09:30:00"});
    s.show();
    QTreeWidget* jobs = jobsOf(&s.form);
    QVERIFY(search::shownPostponed(jobs->topLevelItem(0)));
    QVERIFY(!jobs->topLevelItem(0)->icon(jobs->columnCount() - 1).isNull());
    QVERIFY(!history->isColumnHidden(signedColumn));
    // The signer's initials and the signature date in day.month.year form.
    QCOMPARE(history->topLevelItem(0)->text(signedColumn), QString("KN 15.03.2026"));
    QVERIFY(!signButton->isHidden());
    QVERIFY(s.boxes.calls().isEmpty());
}
