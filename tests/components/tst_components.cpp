/*
 * Tests for entering, checking and deleting components. The two checkers, checkComponentInput and
 * checkNewSubNumber, are tested on their own from data tables. The dialogs and windows are tested
 * by clicking their buttons and reading back the fields, the message boxes and the database. Each
 * database test builds a fresh Fleet; its constructor seeds the component tree, and its list
 * helpers turn a whole table into one sorted, space-separated string that a single QCOMPARE can
 * check. Message boxes go to a MessageBoxRecorder, which tells each question what to answer. Modal
 * dialogs are driven by a callback registered with onNextModal before exec is called.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "components/ComponentInput.h"
#include "components/DeleteCascade.h"
#include "components/TNyttHovedKomp.h"
#include "components/TSlettHovedCompFrm.h"
#include "components/TfrmAddComponent.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Components 60, 601 and 1601 with branches whose numbers share prefixes, each with a job,
// and the rows a delete leaves alone.
struct Fleet {
    // The mains 60, 601 and 1601 are chosen so that each number's text begins with, or contains,
    // another's. A delete that matched numbers by text prefix would take the wrong branches, and
    // the cascade tests would catch it.
    Fleet() {
        RegisterBuilder r(t);
        for (int main : {60, 601, 1601})
            r.main(main, "Main");
        const QStringList subs{"60.1", "60.1.2", "601.1", "601.1.3", "601.10", "601.11", "1601.1"};
        // A sub's parent is its number with the last dotted part dropped: 601.1.3 gives 601.1 and
        // 60.1 gives 60, so 60.1.2 hangs under 60.1 and not straight under the main.
        for (const QString& number : subs)
            r.sub(number, number.left(number.lastIndexOf('.')), "Sub");
        // Every main and every sub gets exactly one job, so the jobs list left after a delete
        // shows exactly whose jobs went.
        for (const QString& number : QStringList{"60", "601", "1601"} + subs)
            r.job(number, {{"Jobbordre", "Job"}});
        // These four rows all belong to 601.1. deleteCascade expects each of these tables to still
        // hold its one row after 601.1 or main 60 is deleted.
        r.history("601.1");
        t.insert("Spesifikasjoner", {"UnderKompNr"}, {"601.1"});
        r.part("601.1");
        r.counter("601.1", 10);
    }
    QString list(const QString& sql) const { return t.value(sql).toString(); }
    // The sort is on text, so 1601.1 comes before 60.1, and 60.1 before 60.1.2 because '.' sorts
    // below '1'. The expected strings in deleteCascade_data follow this order.
    QString subs() const {
        return list("SELECT group_concat(UnderKompNr, ' ') FROM"
                    " (SELECT UnderKompNr FROM UnderComp ORDER BY UnderKompNr)");
    }
    QString jobs() const {
        return list("SELECT group_concat(UNDERCOMPN, ' ') FROM"
                    " (SELECT UNDERCOMPN FROM Jobber ORDER BY UNDERCOMPN)");
    }
    // Main numbers come back as 60 601 1601 and 7 8 12, in numeric order, so CompNr sorts as a
    // number here, not as text.
    QString mains() const {
        return list("SELECT group_concat(CompNr, ' ') FROM"
                    " (SELECT CompNr FROM HovedComp ORDER BY CompNr)");
    }
    TestDatabase t;
};

class TestComponents : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once, before the first test function.
    void initTestCase() { pinTestEnvironment(); }

    void checkComponentInput_data();
    void checkComponentInput();
    void checkNewSubNumber_data();
    void checkNewSubNumber();
    void addDialogRefusesAndKeepsOpen();
    void editModeLocksTheNumber();
    void deleteCascade_data();
    void deleteCascade();
    void failedCascadeWritesNothing();
    void newMainComponent_data();
    void newMainComponent();
    void deleteMainComponentWindow();
};

// The caption picks the rules. After trimming, a main number must be a plain integer that fits in
// 32 bits; 2147483648 is one more than the largest int, so it is refused. A sub number may be any
// text, as long as it has no blank inside it.
void TestComponents::checkComponentInput_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // the message; empty: none
    const QString main = component::kAddMainCaption;
    const QString sub = component::kAddSubCaption;
    const QString edit = component::kEditCaption;
    QTest::newRow("main, blanks around") << main << " 42 "
                                         << "Engine" << QString();
    QTest::newRow("main, inner blank") << main << "4 2"
                                       << "Engine" << component::kNumberNotValid;
    QTest::newRow("main, sub number") << main << "12.1"
                                      << "Engine" << component::kNumberNotValid;
    QTest::newRow("main, letters") << main << "abc"
                                   << "Engine" << component::kNumberNotValid;
    QTest::newRow("main, beyond 32 bits") << main << "2147483648"
                                          << "Engine" << component::kNumberNotValid;
    // Names are judged after trimming, so three spaces count as no name, just as blanks around a
    // number are allowed.
    QTest::newRow("main, blank name") << main << "42"
                                      << "   " << component::kNumberAndNameRequired;
    QTest::newRow("sub, any text") << sub << "abc"
                                   << "Pump" << QString();
    QTest::newRow("sub, dotted") << sub << "12.3"
                                 << "Pump" << QString();
    QTest::newRow("sub, empty name") << sub << "12.3"
                                     << "" << component::kNumberAndNameRequired;
    QTest::newRow("sub, blank number") << sub << "  "
                                       << "Pump" << component::kNumberAndNameRequired;
    QTest::newRow("sub, inner blank") << sub << "12.3 A"
                                      << "Pump" << component::kNumberHasBlank;
    // A tab inside the number is refused the same way as a space.
    QTest::newRow("sub, inner tab") << sub << "12.\t3"
                                    << "Pump" << component::kNumberHasBlank;
    QTest::newRow("sub, blanks around") << sub << " 12.3 "
                                        << "Pump" << QString();
    // Edit mode needs a name just as adding does.
    QTest::newRow("edit, blank name") << edit << "601"
                                      << " " << component::kNumberAndNameRequired;
}

void TestComponents::checkComponentInput() {
    QFETCH(QString, caption);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    const std::optional<FormProblem> found = component::checkComponentInput(caption, number, name);
    // No problem maps to an empty string, so a row that expects no message passes only when the
    // check finds nothing.
    QCOMPARE(found ? found->message : QString(), problem);
}

// The sub-component editor's number under main component `main`: the stored number and
// its parent, or the message that refuses it.
void TestComponents::checkNewSubNumber_data() {
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number"); // empty: refused
    QTest::addColumn<QString>("parent"); // or the message
    const QString outside = component::kSubNumberOutsideMain;
    // Blanks around the typed text are trimmed away. The stored parent is the number with its last
    // part dropped: 301.7.1 gives 301.7.
    QTest::newRow("first level") << "301"
                                 << " 301.3 "
                                 << "301.3"
                                 << "301";
    QTest::newRow("deeper level") << "301"
                                  << "301.7.1"
                                  << "301.7.1"
                                  << "301.7";
    // When the main's prefix is typed twice, as in 301.301.3, it is stored once: 301.3 under 301.
    QTest::newRow("full number typed after the prefix") << "301"
                                                        << "301.301.3"
                                                        << "301.3"
                                                        << "301";
    QTest::newRow("four-digit main") << "1001"
                                     << "1001.2"
                                     << "1001.2"
                                     << "1001";
    QTest::newRow("another main") << "601"
                                  << "602.1"
                                  << "" << outside.arg("601");
    // The main must be followed by a full stop, so 6011.1 is refused even though its text begins
    // with 601.
    QTest::newRow("main as a longer number") << "601"
                                             << "6011.1"
                                             << "" << outside.arg("601");
    QTest::newRow("no full stop") << "601"
                                  << "6012"
                                  << "" << outside.arg("601");
    QTest::newRow("only the prefix") << "601"
                                     << "601."
                                     << "" << outside.arg("601");
    // Every dotted part must be non-empty, whether it is between two stops or after the last one.
    QTest::newRow("empty part") << "601"
                                << "601..2"
                                << "" << outside.arg("601");
    QTest::newRow("ends in a full stop") << "601"
                                         << "601.2."
                                         << "" << outside.arg("601");
    QTest::newRow("blank inside") << "601"
                                  << "601.2 A"
                                  << "" << component::kNumberHasBlank;
}

void TestComponents::checkNewSubNumber() {
    QFETCH(QString, main);
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(QString, parent);
    // The result is a variant: either the number to store with its parent, or a FormProblem that
    // also names the field to focus.
    const auto checked = component::checkNewSubNumber(main, typed);
    // An empty expected number marks a refused row; in that row the parent column holds the
    // expected message.
    if (number.isEmpty()) {
        QVERIFY(std::holds_alternative<FormProblem>(checked));
        QCOMPARE(std::get<FormProblem>(checked).message, parent);
        QCOMPARE(std::get<FormProblem>(checked).field, QString("Edit1"));
        return;
    }
    QVERIFY(std::holds_alternative<component::NewSubNumber>(checked));
    QCOMPARE(std::get<component::NewSubNumber>(checked).number, number);
    QCOMPARE(std::get<component::NewSubNumber>(checked).parent, parent);
}

void TestComponents::addDialogRefusesAndKeepsOpen() {
    MessageBoxRecorder boxes;
    TfrmAddComponent dialog(nullptr);
    dialog.setWindowTitle(component::kAddMainCaption);
    // The dialog must be shown so that isVisible and focusWidget mean something after each click.
    dialog.show();
    dialog.edtCompNr->setText("12.1");
    dialog.edtCompName->setText("Engine");
    dialog.btnAdd->click();
    QCOMPARE(boxes.single().text, component::kNumberNotValid);
    QCOMPARE(boxes.single().caption, QString("Information"));
    QVERIFY(dialog.isVisible());
    // A refused number clears the number field and puts focus back on it.
    QCOMPARE(dialog.edtCompNr->text(), QString());
    QCOMPARE(dialog.focusWidget(), dialog.edtCompNr);

    // Clearing the recorder means the checks that follow see only the boxes raised by the next
    // click.
    boxes.clear();
    dialog.edtCompNr->setText("12");
    dialog.edtCompName->setText("  ");
    dialog.btnAdd->click();
    QCOMPARE(boxes.single().text, component::kNumberAndNameRequired);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.edtCompNr->text(), QString("12")); // nothing is cleared

    boxes.clear();
    dialog.edtCompName->setText("Engine");
    dialog.btnAdd->click();
    QVERIFY(boxes.calls().isEmpty());
    // Valid input raises no box and accepts the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// SetEditMode disables the number field and changes both the window title and the button text to
// Edit component.
void TestComponents::editModeLocksTheNumber() {
    TfrmAddComponent dialog(nullptr);
    dialog.edtCompNr->setText("601.2");
    dialog.SetEditMode();
    QVERIFY(!dialog.edtCompNr->isEnabled());
    QCOMPARE(dialog.windowTitle(), QString("Edit component"));
    QCOMPARE(dialog.btnAdd->text(), QString("Edit component"));
}

// Deleting sub 601.1 takes its child 601.1.3 and both their jobs, but keeps 601.10 and 601.11,
// whose numbers begin with the same text. Deleting main 60 takes 60.1 and 60.1.2 with their jobs
// and leaves 601 and 1601 whole.
void TestComponents::deleteCascade_data() {
    QTest::addColumn<bool>("main");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("mains");
    QTest::addColumn<QString>("subs");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("sub 601.1") << false << "601.1"
                               << "60 601 1601"
                               << "1601.1 60.1 60.1.2 601.10 601.11"
                               << "1601 1601.1 60 60.1 60.1.2 601 601.10 601.11";
    QTest::newRow("main 60") << true << "60"
                             << "601 1601"
                             << "1601.1 601.1 601.1.3 601.10 601.11"
                             << "1601 1601.1 601 601.1 601.1.3 601.10 601.11";
}

void TestComponents::deleteCascade() {
    QFETCH(bool, main);
    QFETCH(QString, number);
    Fleet fleet;
    // The main column picks which cascade runs; both get the number as text.
    const Status status = main ? component::DeleteMainComponent(fleet.t.db(), number)
                               : component::DeleteSubComponent(fleet.t.db(), number);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    // QTEST compares the value with the data column of the same name.
    QTEST(fleet.mains(), "mains");
    QTEST(fleet.subs(), "subs");
    QTEST(fleet.jobs(), "jobs");
    // What the component leaves behind stays.
    for (const char* table : {"Historikk", "Spesifikasjoner", "ResDeler", "Gangtimer"})
        QCOMPARE(fleet.t.value(QString("SELECT count(*) FROM %1").arg(table)).toInt(), 1);
}

// The trigger makes every delete on Jobber abort, so both cascades fail. Since mains and subs are
// unchanged afterwards, the failure must undo the whole cascade, not just the step that failed.
void TestComponents::failedCascadeWritesNothing() {
    Fleet fleet;
    // The jobs cannot be deleted, so the component and its branch must stay too.
    QVERIFY(RunStatement(
        fleet.t.data(),
        "CREATE TRIGGER keep_jobs BEFORE DELETE ON Jobber BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QString before = fleet.mains() + fleet.subs();
    QVERIFY(!component::DeleteMainComponent(fleet.t.db(), "60").ok());
    QVERIFY(!component::DeleteSubComponent(fleet.t.db(), "601.1").ok());
    QCOMPARE(fleet.mains() + fleet.subs(), before);
}

// Typed text is trimmed, so " 8 " adds 8. 007 is refused because its value equals 7, and the
// dialog then closes. Empty or non-numeric input keeps the dialog open. In every case but "new",
// the mains stay 7 and 12.
void TestComponents::newMainComponent_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("mains");
    QTest::newRow("new") << " 8 "
                         << "" << false << "7 8 12";
    QTest::newRow("empty") << "  " << TNyttHovedKomp::kSpecifyNumber << true << "7 12";
    QTest::newRow("same text") << "7" << TNyttHovedKomp::kAlreadyExists << false << "7 12";
    // Stored as a number, 007 would be a second component 7.
    QTest::newRow("same value") << "007" << TNyttHovedKomp::kAlreadyExists << false << "7 12";
    QTest::newRow("not a number") << "7a" << component::kNumberNotValid << true << "7 12";
}

void TestComponents::newMainComponent() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    Fleet fleet;
    // The Fleet's mains are removed so that only 7 and 12 exist; the dialog reads them when it is
    // built.
    QVERIFY(RunStatement(fleet.t.data(), "DELETE FROM HovedComp"));
    RegisterBuilder(fleet.t).main(7, "Seven").main(12, "Twelve");
    MessageBoxRecorder boxes;

    auto* dialog = new TNyttHovedKomp(fleet.t.db(), nullptr);
    QCOMPARE(dialog->ExistingNumbers, (QStringList{"7", "12"}));
    // The QPointer turns null once the dialog is deleted, which shows that closing the dialog
    // frees it.
    QPointer<TNyttHovedKomp> alive(dialog);
    bool openAfterOk = false;
    // The callback runs once exec shows the dialog. It types the text and clicks OK, and clicks
    // Cancel if the dialog is still open, so that exec always returns.
    onNextModal([&](QWidget* modal) {
        auto* shown = qobject_cast<TNyttHovedKomp*>(modal);
        QVERIFY(shown);
        shown->DBEdit1->setText(typed);
        shown->Button1->click();
        openAfterOk = shown->isVisible();
        if (openAfterOk)
            shown->Button2->click();
    });
    dialog->exec();
    QCOMPARE(openAfterOk, staysOpen);
    QVERIFY(!alive); // frees itself when closed
    // An empty expected message means no box at all.
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(fleet.mains(), "mains");
}

// The grid lists the three mains in numeric order, 60 first. Answering No to the confirmation
// deletes nothing. Selecting row 1 (601) and answering Yes removes 601 and its branch and reloads
// the grid with two rows; 1601.1 survives even though its number contains 601.
void TestComponents::deleteMainComponentWindow() {
    Fleet fleet;
    MessageBoxRecorder boxes;
    TSlettHovedCompFrm window(fleet.t.db(), nullptr);
    QCOMPARE(window.DBGrid1->rowCount(), 3);
    QCOMPARE(window.DBGrid1->item(0, 0)->text(), QString("60"));

    // The answer is set before the click, because the confirmation appears during the click.
    boxes.expectAnswer(QMessageBox::No);
    window.btnDelete->click();
    QCOMPARE(boxes.single().text, TSlettHovedCompFrm::kConfirm);
    QCOMPARE(fleet.mains(), QString("60 601 1601"));

    boxes.clear();
    window.DBGrid1->selectRow(1);
    boxes.expectAnswer(QMessageBox::Yes);
    window.btnDelete->click();
    QCOMPARE(fleet.mains(), QString("60 1601"));
    QCOMPARE(fleet.subs(), QString("1601.1 60.1 60.1.2"));
    QCOMPARE(window.DBGrid1->rowCount(), 2);
}

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
