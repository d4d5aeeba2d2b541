/*
 * These tests cover running-hour counters: strict whole-number parsing, relinking of jobs'
 * HListGTID to the nearest counted component when a counter is added or removed, and the
 * TGangTHovedListe list and TNyeGTimerPHListeFrm dialog, driven by button clicks. Each test builds
 * its own TestDatabase through RegisterBuilder. addJobs must run after the counters it should see
 * exist, because it links each job through a lookup taken at that moment. links() reads every
 * job's link back as one string in kJobComponents order, for comparison with a whole expected row.
 * MessageBoxRecorder captures message boxes and answers them with whatever expectAnswer set before
 * the click.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/WholeNumber.h"
#include "runhours/CounterStore.h"
#include "runhours/TGangTHovedListe.h"
#include "runhours/TNyeGTimerPHListeFrm.h"
#include "runhours/TRunningHourFinder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

// Components with one job each; 6010 is a main component of its own whose number
// begins like 601, and 12.30 a sibling whose number begins like 12.3.
const QStringList kJobComponents = {"12",  "12.3",  "12.3.1", "12.30", "12.4",
                                    "601", "601.1", "6010",   "13"};

// One job per component, each linked as the lookup says.
void addJobs(TestDatabase& t) {
    // The lookup is taken once over the current counters, so jobs link only to counters that exist
    // now. Later changes rely on counters::add and counters::remove to relink.
    const auto lookup = TRunningHourFinder::snapshotLookup(t.db()).valueOr({});
    for (const QString& number : kJobComponents)
        RegisterBuilder(t).job(number,
                               {{"HListGTID", lookup(number)}, {"Jobbordre", "job " + number}});
}

// "component=link" for every job, in the order of kJobComponents.
QString links(TestDatabase& t) {
    // For example, with only counter 12, the string begins "12=12 12.3=12 12.3.1=12", and 601
    // appears as "601=0".
    QStringList out;
    for (const QString& number : kJobComponents)
        out << number + "=" +
                   t.value("SELECT HListGTID FROM Jobber WHERE UNDERCOMPN = ?", {number})
                       .toString();
    return out.join(' ');
}

// Reads the counter's Id through its CompNr; counters::remove and the dialog take that Id.
QString counterId(TestDatabase& t, const QString& number) {
    return t.value("SELECT Id FROM Gangtimer WHERE CompNr = ?", {number}).toString();
}

int counterCount(TestDatabase& t) {
    return t.value("SELECT count(*) FROM Gangtimer").toInt();
}

// Requires exactly one row whose first column equals the number before making it current, so a
// duplicate or missing row fails here.
void selectRow(TGangTHovedListe& list, const QString& number) {
    const auto found = list.RHListView->findItems(number, Qt::MatchExactly, 0);
    QCOMPARE(found.size(), 1);
    list.RHListView->setCurrentItem(found.first());
}

} // namespace

class TestRunHours : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void wholeNumberIsStrict_data();
    void wholeNumberIsStrict();
    void relinkAfterAddOrDelete_data();
    void relinkAfterAddOrDelete();
    void relinkRollsBackWithTheCounter();
    void snapshotFindsWhatTheTableFinds();
    void addChecksInOrder_data();
    void addChecksInOrder();
    void addStoresAndSelectsTheCounter();
    void deleteAsksAndRelinks_data();
    void deleteAsksAndRelinks();
    void deleteAndUpdateNeedASelection();
    void updateTakesAWholeNumber();
    void lowerReadingAsks_data();
    void lowerReadingAsks();
    void updateOfAGoneCounterFails();
};

// "smallest" is built from a long long because the literal 2147483648 does not fit in int before
// the minus is applied. One past the largest value must be refused rather than wrapped. Blanks
// around the number are allowed, but blanks inside it, signs alone, exponents and decimals are
// not.
void TestRunHours::wholeNumberIsStrict_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "1200" << true << 1200;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("blanks around") << " 42 " << true << 42;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("letters") << "12a" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("inner blank") << "1 000" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
}

// The value is compared only for valid rows, because an empty optional has no value to read.
void TestRunHours::wholeNumberIsStrict() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> parsed = wholeNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// Columns: counters that exist first, one number added or one deleted, and every job's link
// afterwards, where 0 means no counter. Matching goes by whole dotted parts, not by text prefix.
// Adding 12.3 next to 12 moves 12.3 and 12.3.1 to 12.3, while 12.30 stays on 12.
void TestRunHours::relinkAfterAddOrDelete_data() {
    QTest::addColumn<QStringList>("counters");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("add below a counted main")
        << QStringList{"12"} << "12.3"
        << ""
        << "12=12 12.3=12.3 12.3.1=12.3 12.30=12 12.4=12 601=0 601.1=0 6010=0 13=0";
    QTest::newRow("add a main above a counted sub")
        << QStringList{"12.3"} << "12"
        << ""
        << "12=12 12.3=12.3 12.3.1=12.3 12.30=12 12.4=12 601=0 601.1=0 6010=0 13=0";
    // 601 takes 601.1, but 6010 is a separate main number and stays at 0.
    QTest::newRow("add a three-digit main, not its namesake 6010")
        << QStringList{} << "601"
        << ""
        << "12=0 12.3=0 12.3.1=0 12.30=0 12.4=0 601=601 601.1=601 6010=0 13=0";
    // Deleting 12.3 sends job 12.3 to its parent 12, while 12.3.1 keeps its own counter.
    QTest::newRow("delete a sub, parent takes over, deeper stays")
        << QStringList{"12", "12.3", "12.3.1"} << ""
        << "12.3"
        << "12=12 12.3=12 12.3.1=12.3.1 12.30=12 12.4=12 601=0 601.1=0 6010=0 13=0";
    QTest::newRow("delete the only counter")
        << QStringList{"12.3"} << ""
        << "12.3"
        << "12=0 12.3=0 12.3.1=0 12.30=0 12.4=0 601=0 601.1=0 6010=0 13=0";
    // With 12 deleted, nothing above 12, 12.3, 12.3.1 or 12.30 is counted, so they fall to 0; 12.4
    // keeps its own counter.
    QTest::newRow("delete a main under counted subs")
        << QStringList{"12", "12.4"} << ""
        << "12"
        << "12=0 12.3=0 12.3.1=0 12.30=0 12.4=12.4 601=0 601.1=0 6010=0 13=0";
}

// Existing counters read 100 and the added one 500. Only one of add or delete runs per row, chosen
// by whether added is empty.
void TestRunHours::relinkAfterAddOrDelete() {
    QFETCH(QStringList, counters);
    QFETCH(QString, added);
    QFETCH(QString, deleted);
    QFETCH(QString, expected);
    TestDatabase t;
    for (const QString& number : counters)
        RegisterBuilder(t).counter(number, 100);
    addJobs(t);
    if (!added.isEmpty())
        QVERIFY(counters::add(t.db(), added, 500).ok());
    else
        QVERIFY(counters::remove(t.db(), counterId(t, deleted)).ok());
    QCOMPARE(links(t), expected);
}

// The trigger makes every update of Jobber abort, so relinking fails. Add and remove must then
// both report failure, the counter count must stay at 1 and no link may move, which shows that the
// counter change and the relinking succeed or fail together.
void TestRunHours::relinkRollsBackWithTheCounter() {
    TestDatabase t;
    RegisterBuilder(t).counter("12", 100);
    addJobs(t);
    const QString before = links(t);
    QVERIFY(RunStatement(t.data(), "CREATE TRIGGER refuse BEFORE UPDATE ON Jobber"
                                   " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY(!counters::add(t.db(), "12.3", 500).ok());
    QCOMPARE(counterCount(t), 1);
    QVERIFY(!counters::remove(t.db(), counterId(t, "12")).ok());
    QCOMPARE(counterCount(t), 1);
    QCOMPARE(links(t), before);
}

// The lookup over a snapshot serves the relinking of many jobs; it must answer as the
// CompNr column compares, without regard to case.
void TestRunHours::snapshotFindsWhatTheTableFinds() {
    // The expected list shows how matching works. The match ignores case: 12.B.1 finds counter
    // 12.B. The answer is spelled as in the asked number, so 12.b gives "12.b". An uncounted 12.c
    // falls back to 12, and 13 gives "0". "failed" marks a finder error so that it cannot pass as
    // a match.
    TestDatabase t;
    RegisterBuilder(t).counter("12", 100);
    RegisterBuilder(t).counter("12.B", 100);
    RegisterBuilder(t).counter("12.b.7", 100);
    const auto snapshot = TRunningHourFinder::snapshotLookup(t.db()).valueOr({});
    const TRunningHourFinder finder(t.db());
    const QStringList numbers = {"12", "12.b", "12.B.1", "12.b.7", "12.B.7.1", "12.c", "13"};
    QStringList fromSnapshot, fromTable;
    for (const QString& number : numbers) {
        fromSnapshot << snapshot(number);
        fromTable << finder.FindCounterNr(number).valueOr("failed");
    }
    QCOMPARE(fromSnapshot, (QStringList{"12", "12.b", "12.B", "12.b.7", "12.B.7", "12", "0"}));
    QCOMPARE(fromSnapshot, fromTable);
}

// The rows follow the order of the checks. Hours are checked first, so empty hours fail even with
// no component chosen. Then a component must be chosen, then it must not be counted already, and
// then it must not be the certificate main 112. hoursAfter shows that the field is cleared after a
// number error, a certificate refusal or a success, and kept otherwise. countersAfter starts from
// the two counters, 12 and 013.
void TestRunHours::addChecksInOrder_data() {
    QTest::addColumn<bool>("subComponents");
    QTest::addColumn<QString>("component"); // empty: none chosen
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("hoursAfter");
    QTest::addColumn<int>("countersAfter");
    const QString notNumber = "The number you have entered in the running hours today field is "
                              "not a valid number!";
    QTest::newRow("empty hours, checked first") << false << ""
                                                << "" << notNumber << "" << 2;
    QTest::newRow("letters") << false << "13 Pump"
                             << "12a" << notNumber << "" << 2;
    QTest::newRow("no component") << false << ""
                                  << "100"
                                  << "Please select main component first!"
                                  << "100" << 2;
    QTest::newRow("already counted")
        << false << "12 Engine"
        << "100"
        << "A component is already in the list with that component number. The component will "
           "now be select in the list. Please edit (update) the value on that entry."
        << "100" << 2;
    QTest::newRow("certificates")
        << false << "112 Certificates"
        << "100"
        << "Can't add running hours on this component!\rIts a certificate component and has to "
           "be entered by date expired!"
        << "" << 2;
    QTest::newRow("certificate sub accepted") << true << "112.01 Class"
                                              << "100"
                                              << ""
                                              << "" << 3;
    // 013 is counted, but 13 is another number.
    QTest::newRow("negative accepted, 13 is not 013") << false << "13 Pump"
                                                      << "-5"
                                                      << ""
                                                      << "" << 3;
}

// Combo entries read "number name", as in "13 Pump". The sub-component radio switches the combo to
// sub components such as 112.01.
void TestRunHours::addChecksInOrder() {
    QFETCH(bool, subComponents);
    QFETCH(QString, component);
    QFETCH(QString, hours);
    QFETCH(QString, message);
    QFETCH(QString, hoursAfter);
    QFETCH(int, countersAfter);
    TestDatabase t;
    RegisterBuilder(t)
        .main("12", "Engine")
        .main("13", "Pump")
        .main("112", "Certificates")
        .sub("112.01", "112", "Class")
        .counter("12", 100);
    RegisterBuilder(t).counter("013", 100);
    MessageBoxRecorder boxes;
    TGangTHovedListe list(t.data());
    if (subComponents)
        list.SubComponentsRadio->click();
    if (!component.isEmpty()) {
        const int index = list.ComponentBox->findText(component);
        QVERIFY2(index >= 0, qPrintable(component));
        list.ComponentBox->setCurrentIndex(index);
    }
    list.RunningHoursToday->setText(hours);
    list.AddBtn->click();

    // A success shows no box and clears the combo choice to index -1.
    if (message.isEmpty()) {
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(list.ComponentBox->currentIndex(), -1);
    } else {
        QCOMPARE(boxes.single().text, message);
        QCOMPARE(boxes.single().caption, QString("Information"));
    }
    QCOMPARE(list.RunningHoursToday->text(), hoursAfter);
    QCOMPARE(counterCount(t), countersAfter);
    // After a number error the focus is back on the hours field, ready for retyping.
    if (message.startsWith("The number"))
        QCOMPARE(list.focusWidget(), list.RunningHoursToday);
    // A duplicate selects the existing row and keeps the combo choice, so the user can update that
    // row.
    if (message.startsWith("A component is already")) {
        QCOMPARE(list.RHListView->currentItem()->text(0), QString("12"));
        QCOMPARE(list.ComponentBox->currentText(), component);
    }
}

// The counter on 12 exists before addJobs, so job 12.3.1 starts linked to 12. Adding 12.3 must
// move it.
void TestRunHours::addStoresAndSelectsTheCounter() {
    TestDatabase t;
    RegisterBuilder(t).main("12", "Engine").sub("12.3", "12", "Gear");
    RegisterBuilder(t).counter("12", 100);
    addJobs(t);
    MessageBoxRecorder boxes;
    TGangTHovedListe list(t.data());
    list.SubComponentsRadio->click();
    list.ComponentBox->setCurrentIndex(list.ComponentBox->findText("12.3 Gear"));
    list.RunningHoursToday->setText(" 1200 ");
    list.AddBtn->click();
    QVERIFY(boxes.calls().isEmpty());
    // typeof checks that the trimmed " 1200 " is stored as an integer, not as text.
    QCOMPARE(t.value("SELECT typeof(Idag) || ':' || Idag || ':' || SistEndret FROM Gangtimer"
                     " WHERE CompNr = '12.3'")
                 .toString(),
             QString("integer:1200:2026-03-15"));
    QCOMPARE(t.value("SELECT HListGTID FROM Jobber WHERE UNDERCOMPN = '12.3.1'").toString(),
             QString("12.3"));
    // The new row is selected and shows number, reading and date; the date is shown as dd.MM.yyyy,
    // while SistEndret keeps yyyy-MM-dd.
    QCOMPARE(list.RHListView->topLevelItemCount(), 2);
    QTreeWidgetItem* selected = list.RHListView->currentItem();
    QVERIFY(selected && selected->isSelected());
    QCOMPARE(selected->text(0), QString("12.3"));
    QCOMPARE(selected->text(1), QString("1200"));
    QCOMPARE(selected->text(2), QString("15.03.2026"));
}

// A sub number and a main number get different questions. The last column is the link of the job
// on 12.3 afterwards: Yes on 12.3 moves it to parent 12, No leaves it, and deleting 12 leaves it
// on 12.3.
void TestRunHours::deleteAsksAndRelinks_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("linkAfter"); // of the job on 12.3
    const QString sub =
        "Are you sure you want to delete? This might affect jobs that are allready added with "
        "running hours. You will have to update those jobs manually with expire dates. Note: "
        "Deleted subcomponents will use parent components running hours if exists.";
    const QString main =
        "Are you sure you want to delete running hours for this component? This will affect "
        "jobs that are allready added with running hours on this component. You will have to "
        "update those jobs manually with expire dates.";
    QTest::newRow("sub, yes") << "12.3" << true << sub << "12";
    QTest::newRow("sub, no") << "12.3" << false << sub << "12.3";
    QTest::newRow("main, yes") << "12" << true << main << "12.3";
}

// After Yes exactly one row remains and nothing is selected. After No both counters and rows stay.
void TestRunHours::deleteAsksAndRelinks() {
    QFETCH(QString, number);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, linkAfter);
    TestDatabase t;
    RegisterBuilder(t).counter("12", 100);
    RegisterBuilder(t).counter("12.3", 100);
    addJobs(t);
    MessageBoxRecorder boxes;
    TGangTHovedListe list(t.data());
    selectRow(list, number);
    boxes.expectAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    list.DeleteBtn->click();
    QCOMPARE(boxes.single().text, question);
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().icon, QMessageBox::Question);
    QCOMPARE(counterCount(t), yes ? 1 : 2);
    QCOMPARE(list.RHListView->topLevelItemCount(), yes ? 1 : 2);
    QCOMPARE(list.RHListView->selectedItems().isEmpty(), yes);
    QCOMPARE(t.value("SELECT HListGTID FROM Jobber WHERE UNDERCOMPN = '12.3'").toString(),
             linkAfter);
}

// Delete and Update with nothing selected each show their own message, in click order. Then a
// selected row whose record was deleted behind the list gives "No record found!".
void TestRunHours::deleteAndUpdateNeedASelection() {
    TestDatabase t;
    RegisterBuilder(t).counter("12", 100);
    MessageBoxRecorder boxes;
    TGangTHovedListe list(t.data());
    list.DeleteBtn->click();
    list.UpdateBtn->click();
    QCOMPARE(boxes.texts(),
             QStringList({"No items in the list!", "No items selected in the list!"}));
    boxes.clear();
    selectRow(list, "12");
    QVERIFY(RunStatement(t.data(), "DELETE FROM Gangtimer"));
    list.UpdateBtn->click();
    QCOMPARE(boxes.single().text, QString("No record found!"));
}

// onNextModal sets up a handler for the next modal dialog, which the following click opens.
void TestRunHours::updateTakesAWholeNumber() {
    TestDatabase t;
    RegisterBuilder(t).counter("12", 500, {{"SistEndret", "2026-01-01"}});
    MessageBoxRecorder boxes;
    TGangTHovedListe list(t.data());
    selectRow(list, "12");

    // Cancel leaves the reading alone.
    onNextModal([](QWidget* modal) { child<QPushButton>(modal, "CancelBtn")->click(); });
    list.UpdateBtn->click();
    QCOMPARE(t.value("SELECT Idag || ' ' || SistEndret FROM Gangtimer").toString(),
             QString("500 2026-01-01"));

    // Not a number: refused with the error box; then a lower reading is accepted once the
    // meter is said to be replaced.
    boxes.expectAnswer(QMessageBox::Yes);
    // "45O" ends in the letter O, not a zero, so it is refused with the Error box. The dialog
    // stays open, not accepted, with the focus on the field. 450 is lower than 500, so the
    // question follows and the Yes answer set earlier accepts it. That makes two boxes in all.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TNyeGTimerPHListeFrm*>(modal);
        QCOMPARE(dialog->OldValue->text(), QString("500"));
        dialog->RunningHoursToday->setText("45O");
        dialog->OKBtn->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(dialog->focusWidget(), dialog->RunningHoursToday);
        dialog->RunningHoursToday->setText("450");
        dialog->OKBtn->click();
    });
    list.UpdateBtn->click();
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls().first().caption, QString("Error"));
    QCOMPARE(boxes.calls().first().text, QString("The number you have entered in the field "
                                                 "\"Running hours today\" is not a valid number."));
    QCOMPARE(t.value("SELECT Idag || ' ' || SistEndret FROM Gangtimer").toString(),
             QString("450 2026-03-15"));
    // The list row refreshes in place with the new reading and date.
    QCOMPARE(list.RHListView->currentItem()->text(1), QString("450"));
    QCOMPARE(list.RHListView->currentItem()->text(2), QString("15.03.2026"));
}

// answer 0 means no question is expected. An equal reading counts as not lower, so it saves
// without asking.
void TestRunHours::lowerReadingAsks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<int>("stored");
    QTest::newRow("lower, meter replaced") << "450" << int(QMessageBox::Yes) << 450;
    QTest::newRow("lower, typed wrong") << "450" << int(QMessageBox::No) << 500;
    QTest::newRow("lower by one") << "499" << int(QMessageBox::Yes) << 499;
    QTest::newRow("equal asks nothing") << "500" << 0 << 500;
    QTest::newRow("higher asks nothing") << "5000" << 0 << 5000;
}

// A reading below the last one is stored only when the meter was replaced; No leaves the
// dialog open on the field to type it again.
void TestRunHours::lowerReadingAsks() {
    // Only No stops the save, so the question-free rows and Yes rows both expect an accepted
    // dialog and one new GangtimerLogg row.
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(int, stored);
    TestDatabase t;
    RegisterBuilder(t).counter("12", 500);
    MessageBoxRecorder boxes;
    if (answer)
        boxes.expectAnswer(QMessageBox::StandardButton(answer));
    // The dialog is opened directly on the counter's Id, without the list.
    TNyeGTimerPHListeFrm dialog(t.data(), counterId(t, "12"));
    dialog.show();
    dialog.RunningHoursToday->setText(typed);
    dialog.OKBtn->click();
    if (answer) {
        const ui::MessageBoxCall box = boxes.single();
        QCOMPARE(box.caption, QString("Question"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text, QString("The new reading is lower than the last one (500). Has the "
                                   "meter been replaced?"));
    } else {
        QVERIFY(boxes.calls().isEmpty());
    }
    const bool saved = answer != int(QMessageBox::No);
    QCOMPARE(dialog.result(), int(saved ? QDialog::Accepted : QDialog::Rejected));
    if (!saved)
        QCOMPARE(dialog.focusWidget(), dialog.RunningHoursToday);
    QCOMPARE(t.value("SELECT Idag FROM Gangtimer").toInt(), stored);
    QCOMPARE(t.value("SELECT count(*) FROM GangtimerLogg").toInt(), saved ? 1 : 0);
}

// The counter deleted while its dialog is open: the reading is refused, not reported saved.
void TestRunHours::updateOfAGoneCounterFails() {
    TestDatabase t;
    RegisterBuilder(t).counter("12", 500);
    MessageBoxRecorder boxes;
    TNyeGTimerPHListeFrm dialog(t.data(), counterId(t, "12"));
    // The row is deleted through a raw query behind the open dialog's back.
    QVERIFY(QSqlQuery(t.db()).exec("DELETE FROM Gangtimer"));
    dialog.RunningHoursToday->setText("600");
    dialog.OKBtn->click();
    QCOMPARE(boxes.single().caption, QString("Error"));
    QCOMPARE(boxes.single().text,
             QString("The running hours could not be saved.\n\nThe counter no longer exists."));
    // The dialog must not be accepted, and the update must not recreate the counter.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(counterCount(t), 0);
}

// QTEST_MAIN provides the full application that the list and dialog widgets need.
QTEST_MAIN(TestRunHours)
#include "tst_runhours.moc"
