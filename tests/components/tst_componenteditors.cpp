/*
 * Qt Test suite that drives the sub-component editor, the component list window, its job view and
 * the main window through their own widgets, against a fresh TestDatabase filled by
 * RegisterBuilder in each test. MessageBoxRecorder captures the message boxes these windows raise,
 * so tests can check their text and caption and give answers with expectAnswer. Modal dialogs are
 * handled by onNextModal callbacks, which are set before the click that opens the dialog. The
 * helpers in the anonymous namespace turn combo entries, grid columns and option-button states
 * into plain strings for comparison. Results are checked both on the widgets and by SQL on the
 * UnderComp table.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/ComponentNode.h"
#include "app/TMainForm.h"
#include "components/ComponentInput.h"
#include "components/TComponentForm.h"
#include "components/TKompEditFrm.h"
#include "components/TSlettHovedCompFrm.h"
#include "components/TViewJobsFrm.h"
#include "data/Dates.h"
#include "search/THistorikkFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Chooses `entry` in a main-component box the way a click does.
void choose(QComboBox* box, const QString& entry) {
    // findText returns -1 when no entry matches, and QVERIFY2 then fails with the missing entry's
    // text. Because the macro returns, a failure here leaves only this helper, after marking the
    // test as failed.
    const int index = box->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
    // setCurrentIndex alone never emits activated, which Qt sends only for user interaction.
    // Emitting it by hand runs the form's handler just as a click on the entry would.
    emit box->activated(index);
}

// Collects every item text in box order, empty entries included, so the checks also see the order
// the form sorted them into.
QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

// Reads the given column of every row. Each cell must hold an item, because item() gives nullptr
// for a cell without one.
QStringList column(const QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, column)->text();
    return texts;
}

int rowOf(const QTableWidget* grid, const QString& number) {
    // indexOf returns a qsizetype, here narrowed to int. It gives the first matching row, or -1
    // when the number is not in column 0.
    return int(column(grid, 0).indexOf(number));
}

// Which options a click on a sub component left enabled, as J P S H or -.
QString enabledOptions(const TComponentForm& form) {
    // The letters keep the fixed order J, P, S, H. For example, "J---" means only JobberRKnp is
    // enabled.
    QString flags;
    flags += form.JobberRKnp->isEnabled() ? 'J' : '-';
    flags += form.DelerRKnp->isEnabled() ? 'P' : '-';
    flags += form.SpesifikasjonRKnp->isEnabled() ? 'S' : '-';
    flags += form.HistorikkRKnp->isEnabled() ? 'H' : '-';
    return flags;
}

bool anyChecked(const TComponentForm& form) {
    return form.JobberRKnp->isChecked() || form.DelerRKnp->isChecked() ||
           form.SpesifikasjonRKnp->isChecked() || form.HistorikkRKnp->isChecked();
}

QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& subNr) {
    // QTreeWidgetItemIterator visits the items depth first, so sub components at any depth are
    // found. Items without node data are skipped, and the first match wins.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (const TData* data = nodeData(*it); data && data->SubNr == subNr)
            return *it;
    }
    return nullptr;
}

template <typename T> QList<T*> openWindows(QWidget* owner) {
    QList<T*> shown;
    // findChildren searches all descendants of owner, not just direct children. Only visible
    // windows are kept, so one that is closed but not yet deleted does not count.
    for (T* window : owner->findChildren<T*>()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

} // namespace

// Each private slot is a test function that QTEST_MAIN runs in order. A slot ending in _data
// supplies rows for the slot of the same name, which reads them with QFETCH or QTEST.
class TestComponentEditors : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once, before any test function.
    void initTestCase() { pinTestEnvironment(); }

    void editorTakesTheMainNumberBeforeTheBlank_data();
    void editorTakesTheMainNumberBeforeTheBlank();
    void editorEntriesAndFirstState();
    void clickInNumberEditStartsAfresh();
    void addRefusesEmptyFields();
    void addPlacesTheNumberUnderItsParent_data();
    void addPlacesTheNumberUnderItsParent();
    void duplicateCheck_data();
    void duplicateCheck();
    void newAndDeleteReturnToNoMainChosen();
    void rowAddedInEditorShowsInTree();

    void componentListStates();
    void componentListOptions_data();
    void componentListOptions();
    void componentListShowOpensFirstCheckedView();
    void componentListWithoutMainComponents();
    void componentListRefillsAfterEditor();
    void jobViewTellsKindsByDueHours();
    void ctrlLOpensANewListEachTime();
};

// Mains of one to four digits; the entry is the number, a blank and the name.
void TestComponentEditors::editorTakesTheMainNumberBeforeTheBlank_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("number");
    QTest::newRow("one digit") << "7 Pumps"
                               << "7";
    QTest::newRow("two digits") << "42 Deck"
                                << "42";
    QTest::newRow("three digits") << "100 Pump"
                                  << "100";
    QTest::newRow("four digits") << "1001 Navigation"
                                 << "1001";
}

void TestComponentEditors::editorTakesTheMainNumberBeforeTheBlank() {
    QFETCH(QString, entry);
    QFETCH(QString, number);
    // Each row gets its own database, so rows from one case never reach the next.
    TestDatabase t;
    RegisterBuilder(t)
        .main(7, "Pumps")
        .main(42, "Deck")
        .main(100, "Pump")
        .main(1001, "Navigation")
        .sub("100.1", "100", "Old one"); // listed under 100 only
    MessageBoxRecorder boxes;
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();

    choose(editor.ComboBox1, entry);
    // The number is the part before the first blank. For example, "1001 Navigation" gives "1001",
    // and "7 Pumps" gives "7".
    QCOMPARE(editor.ReturnerKompNr(), number);
    QVERIFY(editor.Edit1->isEnabled());
    // Only main 100 has a sub row, so the grid shows the chosen main's rows and stays empty for
    // the other three.
    QCOMPARE(column(editor.DBGrid1, 0), number == "100" ? QStringList{"100.1"} : QStringList());

    // A click in the number edit seeds it with the main number and a dot, such as "42.".
    QTest::mouseClick(editor.Edit1, Qt::LeftButton);
    QCOMPARE(editor.Edit1->text(), number + ".");
    // setText replaces the seeded text, so the stored number is exactly number + ".5".
    editor.Edit1->setText(number + ".5");
    editor.Edit2->setText("Valve");
    editor.Button2->click();

    QVERIFY(boxes.calls().isEmpty());
    // A number one level under its main has that main as both CompNr and ParentNodeNr. For "42.5"
    // the expected text is "42|42|Valve".
    QCOMPARE(t.value("SELECT CompNr || '|' || ParentNodeNr || '|' || Teksten FROM UnderComp"
                     " WHERE UnderKompNr = ?",
                     {number + ".5"})
                 .toString(),
             number + "|" + number + "|Valve");
    // changed() turns true once a row is stored, and callers read it to know whether anything was
    // edited.
    QVERIFY(editor.changed());
    QVERIFY(editor.Edit1->text().isEmpty());
    QVERIFY(editor.Edit2->text().isEmpty());
    // After adding, both edits are cleared and the new row is the current row, which is the grid's
    // last row.
    QCOMPARE(editor.DBGrid1->currentRow(), editor.DBGrid1->rowCount() - 1);
    QCOMPARE(editor.DBGrid1->item(editor.DBGrid1->currentRow(), 0)->text(), number + ".5");
}

void TestComponentEditors::editorEntriesAndFirstState() {
    TestDatabase t;
    RegisterBuilder(t)
        .main(7, "Pumps")
        .main(1001, "Navigation")
        .main(100, "Pump")
        .main(5, QVariant()); // no name: an empty entry
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();

    // Sorted as text, with nothing chosen although the box is filled.
    QCOMPARE(entries(editor.ComboBox1),
             (QStringList{"", "100 Pump", "1001 Navigation", "7 Pumps"}));
    // currentIndex stays -1, so until a choice is made, ReturnerKompNr is empty and all editing
    // controls are disabled.
    QCOMPARE(editor.ComboBox1->currentIndex(), -1);
    QCOMPARE(editor.ReturnerKompNr(), QString());
    QVERIFY(!editor.DBGrid1->isEnabled());
    QVERIFY(!editor.Edit1->isEnabled());
    QVERIFY(!editor.Button2->isEnabled());

    // The empty entry enables nothing, also after a main component was chosen.
    choose(editor.ComboBox1, "");
    QVERIFY(!editor.Button2->isEnabled());
    choose(editor.ComboBox1, "7 Pumps");
    QVERIFY(editor.Button2->isEnabled());
    QVERIFY(editor.DBGrid1->isEnabled());
    // Choosing the empty entry after a real one takes back what the real choice enabled.
    choose(editor.ComboBox1, "");
    QVERIFY(!editor.Button2->isEnabled());
    QVERIFY(!editor.Edit1->isEnabled());
}

void TestComponentEditors::clickInNumberEditStartsAfresh() {
    TestDatabase t;
    RegisterBuilder(t).main(7, "Pumps");
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();
    choose(editor.ComboBox1, "7 Pumps");
    QTest::mouseClick(editor.Edit1, Qt::LeftButton);
    QTest::keyClicks(editor.Edit1, "12");
    // Keys typed after the click are appended to the seed "7.".
    QCOMPARE(editor.Edit1->text(), QString("7.12"));
    // A second click discards what was typed and seeds the edit again.
    QTest::mouseClick(editor.Edit1, Qt::LeftButton);
    QCOMPARE(editor.Edit1->text(), QString("7."));
}

void TestComponentEditors::addRefusesEmptyFields() {
    TestDatabase t;
    RegisterBuilder(t).main(7, "Pumps");
    MessageBoxRecorder boxes;
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();
    choose(editor.ComboBox1, "7 Pumps");
    // The cases are a number of blanks only, a name of blanks only, and both empty. Blank-only
    // text counts as empty, so each case is refused with the same message.
    const QList<QPair<QString, QString>> cases = {{"  ", "Name"}, {"7.1", "  "}, {"", ""}};
    for (const auto& [number, name] : cases) {
        // Clearing before each click lets single() see only the box raised by this case.
        boxes.clear();
        editor.Edit1->setText(number);
        editor.Edit2->setText(name);
        editor.Button2->click();
        QCOMPARE(boxes.single().text, TKompEditFrm::kSpecifyBoth);
        QCOMPARE(boxes.single().caption, QString("Information"));
    }
    // None of the refused clicks stored a row or marked the editor as changed.
    QCOMPARE(t.value("SELECT count(*) FROM UnderComp").toInt(), 0);
    QVERIFY(!editor.changed());
}

// Keys typed after a click in the number edit under main component 301, which has 301.7;
// what is stored (number, CompNr and ParentNodeNr) or the message shown.
void TestComponentEditors::addPlacesTheNumberUnderItsParent_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored"); // number|CompNr|ParentNodeNr; empty: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("rest of the number") << "4"
                                        << "301.4|301|301"
                                        << "";
    // The keys repeat the whole number after the seed "301.", yet the stored number is 301.3
    // rather than "301.301.3".
    QTest::newRow("whole number typed again") << "301.3"
                                              << "301.3|301|301"
                                              << "";
    // The parent of a deeper number is that number without its last part. Here 301.7.1 gets
    // ParentNodeNr 301.7, while CompNr stays the main.
    QTest::newRow("under an existing sub component") << "7.1"
                                                     << "301.7.1|301|301.7"
                                                     << "";
    // For 301.9.1 the parent 301.9 does not exist, so the message names 301.9 and nothing is
    // stored.
    QTest::newRow("parent missing") << "9.1"
                                    << "" << component::kParentMissing.arg("301.9");
    QTest::newRow("blank inside") << "2 A"
                                  << "" << component::kNumberHasBlank;
}

void TestComponentEditors::addPlacesTheNumberUnderItsParent() {
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TestDatabase t;
    RegisterBuilder(t).main(301, "Pumps").sub("301.7", "301", "Pump seven");
    MessageBoxRecorder boxes;
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();
    choose(editor.ComboBox1, "301 Pumps");
    QTest::mouseClick(editor.Edit1, Qt::LeftButton);
    QTest::keyClicks(editor.Edit1, keys);
    editor.Edit2->setText("New");
    editor.Button2->click();

    // group_concat over no rows yields NULL, which toString turns into an empty string. That
    // matches the empty "stored" column of refused rows.
    const QString added =
        t.value("SELECT group_concat(UnderKompNr || '|' || CompNr || '|' || ParentNodeNr)"
                " FROM UnderComp WHERE Teksten = 'New'")
            .toString();
    QCOMPARE(added, stored);
    // An accepted row raises no box, so there is nothing more to check.
    if (message.isEmpty()) {
        QVERIFY(boxes.calls().isEmpty());
        return;
    }
    QCOMPARE(boxes.single().text, message);
    QCOMPARE(boxes.single().caption, QString("Information"));
    // A refused add leaves changed() false.
    QVERIFY(!editor.changed());
}

// Numbers are one component wherever they are filed, compared trimmed and case-blind.
void TestComponentEditors::duplicateCheck_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<QString>("shownMain"); // the main whose rows the grid shows afterwards
    QTest::addColumn<QString>("selected");  // the grid's selected number afterwards
    QTest::newRow("listed") << "7.1" << true << "7"
                            << "7.1";
    QTest::newRow("listed, blanks around") << " 7.1 " << true << "7"
                                           << "7.1";
    // 7.A is stored in upper case. The grid selects the stored spelling, not the typed "7.a".
    QTest::newRow("listed, other case") << "7.a" << true << "7"
                                        << "7.A";
    // The match is on the whole register, not the chosen main. The grid switches to main 42 and
    // selects its row.
    QTest::newRow("under another main") << "42.1" << true << "42"
                                        << "42.1";
    // The stored " 42.2" has a leading blank, yet it still matches the typed "42.2", and the grid
    // shows the stored text.
    QTest::newRow("stored with blanks") << "42.2" << true << "42"
                                        << " 42.2";
    QTest::newRow("new") << "7.2" << false << "7"
                         << "7.2";
    // 7.11 starts with 7.1 but is a different number, so the whole number must match.
    QTest::newRow("existing is a prefix") << "7.11" << false << "7"
                                          << "7.11";
}

void TestComponentEditors::duplicateCheck() {
    QFETCH(QString, typed);
    QFETCH(bool, duplicate);
    TestDatabase t;
    RegisterBuilder(t)
        .main(7, "Pumps")
        .main(42, "Deck")
        .sub("7.1", "7", "Pump one")
        .sub("7.A", "7", "Pump A")
        .sub("42.1", "42", "Winch")
        .sub(" 42.2", "42", "Crane", "42"); // written by an older version
    // Counting before the click lets each case check whether exactly one row was added or none.
    const int before = t.value("SELECT count(*) FROM UnderComp").toInt();
    MessageBoxRecorder boxes;
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();
    choose(editor.ComboBox1, "7 Pumps");

    editor.Edit1->setText(typed);
    editor.Edit2->setText("Something");
    editor.Button2->click();

    if (duplicate) {
        QCOMPARE(boxes.single().text, TKompEditFrm::kAlreadyExists);
        QCOMPARE(t.value("SELECT count(*) FROM UnderComp").toInt(), before);
        QVERIFY(!editor.changed());
    } else {
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(t.value("SELECT count(*) FROM UnderComp").toInt(), before + 1);
    }
    // QTEST compares against the current row's data column of the given name.
    QTEST(editor.ReturnerKompNr(), "shownMain");
    const int row = editor.DBGrid1->currentRow();
    QVERIFY(row >= 0);
    // The current row must also be selected, not just focused.
    QVERIFY(editor.DBGrid1->item(row, 0)->isSelected());
    QTEST(editor.DBGrid1->item(row, 0)->text(), "selected");
}

void TestComponentEditors::newAndDeleteReturnToNoMainChosen() {
    TestDatabase t;
    RegisterBuilder(t).main(7, "Pumps").main(42, "Deck").sub("7.1", "7", "Pump one");
    MessageBoxRecorder boxes;
    TKompEditFrm editor(t.data(), nullptr);
    editor.show();

    choose(editor.ComboBox1, "7 Pumps");
    onNextModal([](QWidget* modal) { modal->close(); }); // "New.." left without a number
    // Button1 opens the "New.." dialog. Closing it without a number resets the editor to its first
    // state.
    editor.Button1->click();
    QCOMPARE(editor.ComboBox1->currentIndex(), -1);
    QVERIFY(!editor.Edit1->isEnabled());
    QVERIFY(!editor.Button2->isEnabled());
    QVERIFY(!editor.DBGrid1->isEnabled());
    QVERIFY(!editor.changed());

    choose(editor.ComboBox1, "7 Pumps");
    // This answers Yes to the confirmation box that the delete raises.
    boxes.expectAnswer(QMessageBox::Yes);
    onNextModal([](QWidget* modal) {
        auto* window = qobject_cast<TSlettHovedCompFrm*>(modal);
        QVERIFY(window);
        window->DBGrid1->selectRow(1); // 7, after 42 in number order? rows are in number order
        // Only the last selection counts. The check below shows that row 0 held main 7, since 42
        // Deck is what remains.
        window->DBGrid1->selectRow(0);
        window->btnDelete->click();
        window->btnClose->click();
    });
    editor.Button8->click();
    // Deleting main 7 also removed its sub 7.1, so UnderComp ends up empty and the editor reports
    // a change.
    QCOMPARE(entries(editor.ComboBox1), QStringList{"42 Deck"});
    QCOMPARE(editor.ComboBox1->currentIndex(), -1);
    QVERIFY(!editor.Button2->isEnabled());
    QVERIFY(editor.changed());
    QCOMPARE(t.value("SELECT count(*) FROM UnderComp").toInt(), 0);
}

void TestComponentEditors::rowAddedInEditorShowsInTree() {
    TestDatabase t;
    RegisterBuilder(t).main(7, "Pumps").main(1001, "Navigation").sub("7.1", "7", "Pump one");
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()));
    // The tree must be built before SelectNodeByNumber and nodeOf can find nodes in it.
    form.BuildTree();
    form.SelectNodeByNumber("7.1", true);
    // The node must be absent here, so finding it afterwards shows that the editor's add reached
    // the tree.
    QVERIFY(!nodeOf(treeOf(&form), "1001.3"));

    onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TKompEditFrm*>(modal);
        QVERIFY(editor);
        choose(editor->ComboBox1, "1001 Navigation");
        QTest::mouseClick(editor->Edit1, Qt::LeftButton);
        QTest::keyClicks(editor->Edit1, "3");
        editor->Edit2->setText("Radar");
        editor->Button2->click();
        editor->Button3->click();
    });
    // The action opens the editor as a modal dialog, and the callback above drives it.
    action(&form, "actSubComponentInfo")->trigger();

    QTreeWidgetItem* node = nodeOf(treeOf(&form), "1001.3");
    QVERIFY(node);
    QCOMPARE(node->text(0), QString("1001.3 Radar"));
    QVERIFY(node->parent());
    QCOMPARE(nodeData(node->parent())->MainNr, QString("1001"));
    // The new node hangs under main 1001's node, which is a main node and not a sub.
    QVERIFY(!nodeData(node->parent())->isSub());
    // The component shown before is still the selected one.
    QCOMPARE(form.SelectedNumber(), QString("7.1"));
}

void TestComponentEditors::componentListStates() {
    TestDatabase t;
    RegisterBuilder(t)
        .main(601, "Engine")
        .main(5, "")
        .sub("601.1", "601", "Pump")
        .sub("601.2", "601", "Valve");
    // Only 601.1 gets a related row, and it is a job, so only the J option can be enabled for it.
    RegisterBuilder(t).job("601.1", {{"Jobbordre", "Grease"}});
    MessageBoxRecorder boxes;
    // The form is created with new and deletes itself on close. QPointer turns null once it is
    // gone.
    QPointer<TComponentForm> form = new TComponentForm(t.data(), nullptr);
    QVERIFY(form->isVisible()); // shows itself
    QCOMPARE(form->windowTitle(), QString("Quorvel -  component list"));

    // No main component chosen.
    QCOMPARE(entries(form->ComboBox1), (QStringList{"5 ", "601 Engine"}));
    QCOMPARE(form->ComboBox1->currentIndex(), -1);
    QVERIFY(!form->DBGrid1->isEnabled());
    QVERIFY(!form->Button1->isEnabled());
    QCOMPARE(enabledOptions(*form), QString("----"));

    // A main component chosen.
    choose(form->ComboBox1, "601 Engine");
    QVERIFY(form->DBGrid1->isEnabled());
    QCOMPARE(column(form->DBGrid1, 0), (QStringList{"601.1", "601.2"}));
    QVERIFY(!form->Button1->isEnabled());

    // A sub component clicked: options by data, none checked, "Show.." enabled.
    const QRect cell = form->DBGrid1->visualItemRect(form->DBGrid1->item(0, 1));
    // A real mouse click on the centre of the cell in row 0, column 1, sent to the grid's viewport
    // where cell clicks arrive.
    QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(enabledOptions(*form), QString("J---"));
    QVERIFY(form->Button1->isEnabled());
    form->JobberRKnp->click();
    QVERIFY(form->JobberRKnp->isChecked());

    // Another main component: the options of the old one go, "Show.." keeps its state.
    choose(form->ComboBox1, "5 ");
    QCOMPARE(enabledOptions(*form), QString("----"));
    QVERIFY(!anyChecked(*form));
    QCOMPARE(form->DBGrid1->rowCount(), 0);
    // Switching mains clears and disables the options and empties the grid, but leaves "Show.."
    // enabled.
    QVERIFY(form->Button1->isEnabled());

    form->Button2->click();
    // QTRY_VERIFY keeps running the event loop until the deferred delete has happened.
    QTRY_VERIFY(!form); // frees itself when closed
    QVERIFY(boxes.calls().isEmpty());
}

void TestComponentEditors::componentListOptions_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("options");
    QTest::newRow("everything filled") << "601.1"
                                       << "JPSH";
    QTest::newRow("nothing related") << "601.2"
                                     << "----";
    // Only the first row of each table counts; the earliest history entry by date.
    QTest::newRow("first rows empty, later ones filled") << "601.3"
                                                         << "----";
    // 601.4 has a make but no serial number, so S needs both fields filled.
    QTest::newRow("make without serial number") << "601.4"
                                                << "----";
    // 601.5's earliest history row is dated 2025-12-24 and has a name. It is stored after the
    // 2026-03-01 row, so the order is by date, not by storage.
    QTest::newRow("earliest history filled, stored last") << "601.5"
                                                          << "---H";
}

void TestComponentEditors::componentListOptions() {
    QFETCH(QString, number);
    TestDatabase t;
    RegisterBuilder r(t);
    r.main(601, "Engine");
    for (const char* sub : {"601.1", "601.2", "601.3", "601.4", "601.5"})
        r.sub(sub, "601", QStringLiteral("Name of ") + sub);
    const auto job = [&r](const char* number, const char* name) {
        r.job(number, {{"Jobbordre", name}});
    };
    const auto part = [&r](const char* number, const char* name) {
        r.part(number, {{"Navn", name}});
    };
    const auto specification = [&r](const char* number, const char* make, const char* serial) {
        r.specification(number, {{"Fabrikat", make}, {"SerieNr", serial}});
    };
    const auto history = [&r](const char* number, const char* who, const char* date) {
        r.history(number, {{"HvemGJ", who}, {"DatoUFRT", date}});
    };
    job("601.1", "Grease");
    part("601.1", "Filter");
    specification("601.1", "Make", "S1");
    history("601.1", "Ola", "2026-01-02");
    job("601.3", "");
    job("601.3", "Later");
    part("601.3", "");
    part("601.3", "Later");
    specification("601.3", "", "S3");
    history("601.3", "Kari", "2026-02-01");
    history("601.3", "", "2026-01-01");
    specification("601.4", "Make", "");
    specification("601.5", "", "");
    history("601.5", "", "2026-03-01");
    history("601.5", "Per", "2025-12-24");
    // A row of the main number itself does not count for its sub components.
    job("601", "Main job");
    MessageBoxRecorder boxes;
    QPointer<TComponentForm> form = new TComponentForm(t.data(), nullptr);
    choose(form->ComboBox1, "601 Engine");
    const int row = rowOf(form->DBGrid1, number);
    QVERIFY(row >= 0);
    // Emitting cellClicked runs the form's handler without a mouse event or any widget geometry.
    emit form->DBGrid1->cellClicked(row, 1);
    QTEST(enabledOptions(*form), "options");
    QVERIFY(!anyChecked(*form));
    QVERIFY(form->Button1->isEnabled());
    // delete on the QPointer removes the form now and nulls the pointer.
    delete form;
}

void TestComponentEditors::componentListShowOpensFirstCheckedView() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump").sub("601.2", "601", "Valve");
    RegisterBuilder r(t);
    r.job("601.1", {{"Jobbordre", "Grease"}});
    r.part("601.1", {{"Navn", "Filter"}});
    r.specification("601.1", {{"Fabrikat", "Make"}, {"SerieNr", "S1"}});
    r.history("601.1", {{"HvemGJ", "Kari"}, {"DatoUFRT", "2026-02-01"}, {"InfoHBleG", "Later"}});
    r.history("601.1", {{"HvemGJ", "Ola"}, {"DatoUFRT", "2026-01-01"}, {"InfoHBleG", "Earliest"}});
    MessageBoxRecorder boxes;
    QPointer<TComponentForm> form = new TComponentForm(t.data(), nullptr);
    choose(form->ComboBox1, "601 Engine");

    // A sub component without related rows: "Show.." opens nothing.
    emit form->DBGrid1->cellClicked(rowOf(form->DBGrid1, "601.2"), 0);
    QVERIFY(form->Button1->isEnabled());
    form->Button1->click();
    // With no option checked, "Show.." opens no dialog at all.
    QVERIFY(openWindows<QDialog>(form).isEmpty());

    emit form->DBGrid1->cellClicked(rowOf(form->DBGrid1, "601.1"), 0);
    form->JobberRKnp->click();
    // The job view opens as a child of the form and is not modal, so it can be found right after
    // the click returns.
    form->Button1->click();
    const QList<TViewJobsFrm*> jobs = openWindows<TViewJobsFrm>(form);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0]->CompNr->text(), QString("601.1"));
    QCOMPARE(jobs[0]->CompName->text(), QString("Pump"));
    // Column 1 of the job list holds the job's Jobbordre text.
    QCOMPARE(jobs[0]->JobsList->topLevelItem(0)->text(1), QString("Grease"));
    jobs[0]->close();

    form->SpesifikasjonRKnp->click();
    form->Button1->click();
    QCOMPARE(openWindows<QDialog>(form).size(), 1);
    QCOMPARE(openWindows<QDialog>(form)[0]->windowTitle(), QString("Spesification"));
    openWindows<QDialog>(form)[0]->close();

    QString shownEntry;
    // The history view is modal, so it has to be read and closed from a callback.
    onNextModal([&](QWidget* modal) {
        auto* history = qobject_cast<THistorikkFrm*>(modal);
        QVERIFY(history);
        shownEntry = history->DescriptionMemo->toPlainText();
        history->close();
    });
    form->HistorikkRKnp->click();
    form->Button1->click();
    // Of the two history rows, the one with the earliest DatoUFRT is shown, although it was stored
    // second.
    QCOMPARE(shownEntry, QString("Earliest"));

    form->close();
    QTRY_VERIFY(!form);
    QVERIFY(boxes.calls().isEmpty());
}

void TestComponentEditors::componentListWithoutMainComponents() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    QPointer<TComponentForm> form = new TComponentForm(t.data(), nullptr);
    // An empty register raises this message while the form is being constructed, and the form is
    // still shown afterwards.
    QCOMPARE(boxes.single().text, TComponentForm::kNoMainComponents);
    QCOMPARE(boxes.single().caption, QString("Information"));
    QVERIFY(form && form->isVisible());
    delete form;
}

void TestComponentEditors::componentListRefillsAfterEditor() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump");
    RegisterBuilder(t).job("601.1", {{"Jobbordre", "Grease"}});
    MessageBoxRecorder boxes;
    QPointer<TComponentForm> form = new TComponentForm(t.data(), nullptr);
    // The spy records each componentsEdited emission together with its arguments.
    QSignalSpy edited(form.data(), &TComponentForm::componentsEdited);
    choose(form->ComboBox1, "601 Engine");
    emit form->DBGrid1->cellClicked(0, 0);
    form->JobberRKnp->click();

    // Closed without a change: nothing for the main window.
    onNextModal([](QWidget* modal) { qobject_cast<TKompEditFrm*>(modal)->Button3->click(); });
    form->Button3->click();
    QCOMPARE(edited.count(), 0);

    onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TKompEditFrm*>(modal);
        QVERIFY(editor);
        // The inner callback is set before "New.." is clicked, so it handles the new-main dialog
        // that the editor opens, not the editor itself.
        onNextModal([](QWidget* dialog) {
            auto* number = dialog->findChild<QLineEdit*>("DBEdit1");
            QVERIFY(number);
            number->setText("700");
            // Entering 700 and confirming adds a main with no name, which counts as a change.
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        editor->Button1->click(); // "New.."
        editor->Button3->click();
    });
    form->Button3->click();

    QCOMPARE(edited.count(), 1);
    // The single argument of the first emission is a CommandResult, and its tree kind asks for a
    // full rebuild.
    const auto result = edited.at(0).at(0).value<ui::CommandResult>();
    QCOMPARE(int(result.tree.kind), int(ui::TreeChange::Kind::Rebuild));
    // The list refills from the database. The new main appears as "700 " and the form returns to
    // no main chosen.
    QCOMPARE(entries(form->ComboBox1), (QStringList{"601 Engine", "700 "}));
    QCOMPARE(form->ComboBox1->currentIndex(), -1);
    QCOMPARE(enabledOptions(*form), QString("----"));
    QVERIFY(!anyChecked(*form));
    QVERIFY(!form->Button1->isEnabled());
    // Unlike the form's first state, the grid stays enabled after the refill.
    QVERIFY(form->DBGrid1->isEnabled());
    delete form;
}

void TestComponentEditors::jobViewTellsKindsByDueHours() {
    TestDatabase t;
    RegisterBuilder r(t);
    // As the job dialog writes them: GTimer stays empty.
    r.hourJob("7.1", "0", "Oil", 1500, 500, {{"JobbType", "Ser"}, {"AarMnd", "Mnds"}});
    r.calendarJob("7.1", "Paint", "2026-04-01", 6, "Mnds", {{"JobbType", "Kla"}});
    // An old row that says running hours but has no due hours is shown as a calendar job,
    // as the Jobs tab shows it.
    r.calendarJob("7.1", "Check", "2026-05-01", 1, "Years",
                  {{"JobbType", "Kon"}, {"GTimer", 1}, {"IsDateJob", 0}});
    auto* view = new TViewJobsFrm(t.data(), "7.1", "Pump", nullptr);
    QPointer<TViewJobsFrm> alive(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->JobsList->topLevelItemCount(), 3);
    const auto texts = [view](int row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << view->JobsList->topLevelItem(row)->text(column);
        return cells;
    };
    // The hour job shows its two hour values and a "-" for both date and interval.
    QCOMPARE(texts(0), (QStringList{"Ser", "Oil", "-", "1500", "500", "-"}));
    QCOMPARE(texts(1),
             (QStringList{"Kla", "Paint", dates::toText(QDate(2026, 4, 1)), "-", "-", "6 Mnds"}));
    QCOMPARE(texts(2).at(3), QString("-"));
    QCOMPARE(texts(2).at(5), QString("1 Years"));
    // With three rows the last column is 72 wide, and with twelve rows it is 56 wide.
    QCOMPARE(view->JobsList->columnWidth(5), 72);
    view->CloseBtn->click();
    // CloseBtn closes the view, and the view then deletes itself.
    QTRY_VERIFY(!alive);

    // Nine more jobs give twelve rows in the view opened next.
    for (int i = 0; i < 9; ++i)
        r.job("7.1", {{"Jobbordre", "More"}});
    view = new TViewJobsFrm(t.data(), "7.1", "Pump", nullptr);
    QCOMPARE(view->JobsList->topLevelItemCount(), 12);
    QCOMPARE(view->JobsList->columnWidth(5), 56);
    delete view;
}

void TestComponentEditors::ctrlLOpensANewListEachTime() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine");
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    // Waiting for exposure lets the key click reach a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(action(&form, "actComponentList")->isEnabled());

    // Ctrl+L opens a component list window as a child of the main form.
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(openWindows<TComponentForm>(&form).size(), 1);
    form.activateWindow();
    action(&form, "actComponentList")->trigger(); // the hidden "Comp. List" button's command
    // Triggering the action again opens a second list rather than reusing the first.
    QCOMPARE(openWindows<TComponentForm>(&form).size(), 2);
    QVERIFY(!child<QToolButton>(&form, "SpeedButton4")->isVisible());

    // The list's editor reaches the main window's tree.
    TComponentForm* list = openWindows<TComponentForm>(&form).at(0);
    onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TKompEditFrm*>(modal);
        QVERIFY(editor);
        choose(editor->ComboBox1, "601 Engine");
        // setText replaces the whole edit, so the full number is typed without the click's seed.
        editor->Edit1->setText("601.9");
        editor->Edit2->setText("Governor");
        editor->Button2->click();
        editor->Button3->click();
    });
    list->Button3->click();
    // The sub added through the list's editor appears in the main window's tree.
    QVERIFY(nodeOf(treeOf(&form), "601.9"));
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(TestComponentEditors)
#include "tst_componenteditors.moc"
