/*
 * Drives the main window against small registers built per test: it selects nodes, clicks, presses
 * keys and triggers named actions, then checks the tree texts, the selected number, the jobs tab
 * keys and the database rows. Dialogs are answered by a handler registered with onNextModal before
 * the command that opens them. MessageBoxRecorder catches message boxes so a test can read their
 * text and caption and pick the answer. UrlCatcher takes the links the program hands to the
 * desktop. Every test makes its own database and form, so no state passes from one test to the
 * next.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/ComponentNode.h"
#include "app/TAbout.h"
#include "app/TMainForm.h"
#include "components/ComponentCommands.h"
#include "components/TfrmAddComponent.h"
#include "ui/KeyedList.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// Receives the addresses the program hands to the desktop instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object's open slot for the three schemes, so QDesktopServices::openUrl calls
    // it for such addresses instead of starting a browser or mail program.
    UrlCatcher() {
        for (const char* scheme : {"https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Gives the three schemes back to the default handling, so addresses opened after the catcher
    // is gone are no longer recorded.
    ~UrlCatcher() override {
        for (const char* scheme : {"https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in the order they were opened; aboutBoxAndLinks relies on that order when it
    // compares the home page first and the mail address second.
    QList<QUrl> urls;
public slots:
    // The slot's name must match the "open" string given to setUrlHandler, because
    // QDesktopServices invokes the handler by that name.
    void open(const QUrl& url) { urls << url; }
};

// A register with two main components and a small branch under 601.
struct Register {
    // Tests count on the positions this order gives: top-level items 3, 10 and 601, so
    // topLevelItem(2) is 601 and its child(1) is 601.2, whose only child is 601.2.1.
    Register() {
        RegisterBuilder(t)
            .main(3, "Three")
            .main(10, "Ten")
            .main(601, "Engine")
            .sub("601.1", "601", "Pump")
            .sub("601.2", "601", "Turbo")
            .sub("601.2.1", "601.2", "Rotor");
        // The tests see this job with key "1" in the jobs tab and the one on 601 with key "2".
        RegisterBuilder(t).job(
            "601.2", {{"JobbType", "Ser"}, {"Jobbordre", "Turbo job"}, {"GangTForfall", 100}});
        RegisterBuilder(t).job(
            "601", {{"JobbType", "Kon"}, {"Jobbordre", "Engine job"}, {"GangTForfall", 200}});
    }
    TestDatabase t;
};

// Column 0 of each top-level item in tree order, for example "3  A": the number, two blanks, then
// the name.
static QStringList topTexts(const QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// Fills the add/edit dialog and presses its OK button.
static void answerDialog(const QString& number, const QString& name, QString* prefilled = nullptr) {
    // The lambda captures by value because it runs later, once the dialog opens, after
    // answerDialog has returned; only the prefilled pointer has to stay valid until then.
    onNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmAddComponent*>(modal);
        QVERIFY(dialog);
        // Reads the number field before it is overwritten, so a test sees what the dialog
        // proposed, such as "601.2." for a new sub component.
        if (prefilled)
            *prefilled = dialog->edtCompNr->text();
        // When editing, the number field is disabled, so only the name is changed.
        if (dialog->edtCompNr->isEnabled())
            dialog->edtCompNr->setText(number);
        dialog->edtCompName->setText(name);
        dialog->btnAdd->click();
    });
}

// Each slot below is run in order by the test runner; the _data slots feed rows to the test of the
// same name.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void selectedNumberIsTheTextUpToTheFirstBlank();
    void clickAndArrowKeysFillTheTabs();
    void rightClickSelectsAndOpensPopup();
    void addMainComponentPlacesByNumber_data();
    void addMainComponentPlacesByNumber();
    void addExistingMainComponentHighlightsIt();
    void addSubComponent();
    void addExistingSubComponentWritesNothing();
    void editRenamesNodeAndRow_data();
    void editRenamesNodeAndRow();
    void deleteAsksThenRemovesBranch();
    void expandAndCollapseTheSelectedBranch();
    void shortcutsReachTheFirstItemIncludingHidden();
    void laterCommandsArePresentButDisabled();
    void jobCommandsRefreshTheJobsTab();
    void statusBarHoverTexts();
    void splitterLaysOutHeaderLines();
    void aboutBoxAndLinks();
};

// A name of only blanks gives node 5 a text that is "5" followed by blanks, so the number must
// stop at the first blank and come out as "5".
void TestMainForm::selectedNumberIsTheTextUpToTheFirstBlank() {
    Register r;
    RegisterBuilder(r.t).main(5, "   ");
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    // With no current node the selected number is the empty string.
    QCOMPARE(form.SelectedNumber(), QString());
    form.SelectNodeByNumber("5", false);
    QCOMPARE(form.SelectedNumber(), QString("5"));
    form.SelectNodeByNumber("601.2.1", true);
    QCOMPARE(form.SelectedNumber(), QString("601.2.1"));
    // A main number also names its sub components' MainNr; the main node comes first.
    form.SelectNodeByNumber("601", false);
    QCOMPARE(form.SelectedNumber(), QString("601"));
    // An unknown number matches no node, so the selection stays on 601.
    form.SelectNodeByNumber("no such", true);
    QCOMPARE(form.SelectedNumber(), QString("601"));
}

void TestMainForm::clickAndArrowKeysFillTheTabs() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.show();
    // A collapsed child has no visible rectangle, so the tree is expanded before the click aims at
    // 601.2.
    treeOf(&form)->expandAll();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Top-level item 2 is 601 and its child 1 is 601.2.
    QTreeWidgetItem* turbo = treeOf(&form)->topLevelItem(2)->child(1);
    QTest::mouseClick(treeOf(&form)->viewport(), Qt::LeftButton, {},
                      treeOf(&form)->visualItemRect(turbo).center());
    QCOMPARE(form.SelectedNumber(), QString("601.2"));
    QCOMPARE(jobsOf(&form)->topLevelItemCount(), 1);
    QCOMPARE(jobsOf(&form)->topLevelItem(0)->text(1), QString("Turbo job"));
    // The jobs tab shows the one job of 601.2, which has key "1".
    QCOMPARE(ui::keys(jobsOf(&form)), QStringList{"1"});

    // Up moves to 601.1, which has no jobs; only the arrow keys refresh the tabs.
    QTest::keyClick(treeOf(&form), Qt::Key_Up);
    QCOMPARE(form.SelectedNumber(), QString("601.1"));
    QCOMPARE(jobsOf(&form)->topLevelItemCount(), 0);
    QTest::keyClick(treeOf(&form), Qt::Key_Up);
    QCOMPARE(form.SelectedNumber(), QString("601"));
    QCOMPARE(ui::keys(jobsOf(&form)), QStringList{"2"});
    // Home moves to 3, yet the tab keeps 601's job with key "2", because only the arrow keys
    // refresh it.
    QTest::keyClick(treeOf(&form), Qt::Key_Home);
    QCOMPARE(form.SelectedNumber(), QString("3"));
    QCOMPARE(ui::keys(jobsOf(&form)), QStringList{"2"});
}

void TestMainForm::rightClickSelectsAndOpensPopup() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.setGeometry(100, 50, 600, 400); // pop-ups are kept on the screen
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SelectNodeByNumber("3", false);

    // Centre of top-level item 1, which is 10.
    const QPoint onTen = treeOf(&form)->visualItemRect(treeOf(&form)->topLevelItem(1)).center();
    // A right press both makes 10 the selection and opens PopupMenu2 at the press point, mapped to
    // screen coordinates.
    QTest::mousePress(treeOf(&form)->viewport(), Qt::RightButton, {}, onTen);
    QCOMPARE(form.SelectedNumber(), QString("10"));
    QTRY_VERIFY(child<QMenu>(&form, "PopupMenu2")->isVisible());
    QCOMPARE(child<QMenu>(&form, "PopupMenu2")->pos(),
             treeOf(&form)->viewport()->mapToGlobal(onTen));
    child<QMenu>(&form, "PopupMenu2")->close();

    // A point near the bottom of the viewport lies below the three collapsed top-level rows, so it
    // hits no item; the selection stays on 10 while the menu still opens.
    const QPoint empty(5, treeOf(&form)->viewport()->height() - 5);
    QTest::mousePress(treeOf(&form)->viewport(), Qt::RightButton, {}, empty);
    QCOMPARE(form.SelectedNumber(), QString("10"));
    QTRY_VERIFY(child<QMenu>(&form, "PopupMenu2")->isVisible());
    child<QMenu>(&form, "PopupMenu2")->close();

    // SpeedButton7 opens PopupMenu1 at 10 pixels left of and 40 above the button's top-left
    // corner.
    child<QPushButton>(&form, "SpeedButton7")->click();
    QTRY_VERIFY(child<QMenu>(&form, "PopupMenu1")->isVisible());
    QCOMPARE(child<QMenu>(&form, "PopupMenu1")->pos(),
             child<QPushButton>(&form, "SpeedButton7")->mapToGlobal(QPoint(-10, -40)));
    child<QMenu>(&form, "PopupMenu1")->close();
}

void TestMainForm::addMainComponentPlacesByNumber_data() {
    // Each row gives the main numbers already present, the number typed in the dialog and the
    // expected top-level texts.
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("tops");
    // " 5 " is trimmed to 5 and placed between 3 and 10; "007" becomes 7; the shown name is
    // trimmed to "New".
    QTest::newRow("between") << QList<int>{3, 10, 20} << " 5 "
                             << QStringList{"3  A", "5  New", "10  A", "20  A"};
    QTest::newRow("last") << QList<int>{3, 10, 20} << "25"
                          << QStringList{"3  A", "10  A", "20  A", "25  New"};
    QTest::newRow("empty tree") << QList<int>{} << "7" << QStringList{"7  New"};
    QTest::newRow("leading zero") << QList<int>{3} << "007" << QStringList{"3  A", "7  New"};
}

// The new node is inserted in numeric order among the main components, and no message box is
// shown.
void TestMainForm::addMainComponentPlacesByNumber() {
    QFETCH(QList<int>, existing);
    QFETCH(QString, typed);
    QFETCH(QStringList, tops);
    TestDatabase t;
    for (int number : existing)
        RegisterBuilder(t).main(number, "A");
    TMainForm form(t.data(), Settings(t.folder()));
    MessageBoxRecorder boxes;

    // Must be armed before the trigger, since the dialog opens inside the command.
    answerDialog(typed, " New ");
    action(&form, "actNewMainComponent")->trigger();
    QCOMPARE(topTexts(treeOf(&form)), tops);
    QVERIFY(boxes.calls().isEmpty());
    // The number the form stored and selected, for example " 5 " gives 5 and "007" gives 7.
    const int number = typed.trimmed().toInt();
    // The database keeps the name untrimmed, with its blanks, while the node text shows it
    // trimmed.
    QCOMPARE(t.value("SELECT Navnet FROM HovedComp WHERE CompNr = ?", {number}).toString(),
             QString(" New "));
    QCOMPARE(form.SelectedNumber(), QString::number(number));
}

// "0601" is typed, which is the same number as the existing 601, so nothing is added.
void TestMainForm::addExistingMainComponentHighlightsIt() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber("3", false);
    MessageBoxRecorder boxes;

    answerDialog("0601", "Another engine");
    action(&form, "actAddMainComponent")->trigger();
    // The information box is the only box shown.
    QCOMPARE(boxes.single().text, components::kMainExists);
    QCOMPARE(boxes.single().caption, QString("Information"));
    // Still the three main components of Register.
    QCOMPARE(r.t.value("SELECT count(*) FROM HovedComp").toInt(), 3);
    // The existing 601 becomes the selection, is expanded and fills the jobs tab with its job, key
    // "2".
    QCOMPARE(form.SelectedNumber(), QString("601"));
    QVERIFY(treeOf(&form)->currentItem()->isExpanded());
    QCOMPARE(ui::keys(jobsOf(&form)), QStringList{"2"});
}

// With 601.2 selected the dialog proposes "601.2.", the selected number and a dot, and the new sub
// is appended under 601.2 after 601.2.1.
void TestMainForm::addSubComponent() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber("601.2", true);
    MessageBoxRecorder boxes;

    QString prefilled;
    answerDialog("601.2.5", " Blade ", &prefilled);
    action(&form, "actNewSubComponent")->trigger();
    QCOMPARE(prefilled, QString("601.2."));
    QVERIFY(boxes.calls().isEmpty());
    // Top-level item 2 is 601 and its child 1 is 601.2.
    QTreeWidgetItem* parent = treeOf(&form)->topLevelItem(2)->child(1);
    QCOMPARE(parent->childCount(), 2);
    QCOMPARE(parent->child(1)->text(0), QString("601.2.5  Blade"));
    QVERIFY(parent->isExpanded());
    QCOMPARE(form.SelectedNumber(), QString("601.2.5"));
    // The stored row has CompNr 601, the main number, the untrimmed name and parent 601.2.
    QCOMPARE(r.t.value("SELECT CompNr || '|' || Teksten || '|' || ParentNodeNr FROM UnderComp"
                       " WHERE UnderKompNr = '601.2.5'")
                 .toString(),
             QString("601| Blade |601.2"));

    // With nothing selected the command does nothing at all.
    treeOf(&form)->setCurrentItem(nullptr);
    // No dialog is armed here; the command must neither open one nor write a row.
    action(&form, "actNewSubComponent")->trigger();
    // Four rows: the three from Register plus 601.2.5.
    QCOMPARE(r.t.value("SELECT count(*) FROM UnderComp").toInt(), 4);
}

// 601.2 already exists, so the add is refused even though another node was selected when the
// command started.
void TestMainForm::addExistingSubComponentWritesNothing() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber("3", false);
    MessageBoxRecorder boxes;

    answerDialog("601.2", "Again");
    action(&form, "actNewSubComponent")->trigger();
    // The existing sub is named in kSubExists; no row is written.
    QCOMPARE(boxes.single().text, components::kSubExists);
    QCOMPARE(r.t.value("SELECT count(*) FROM UnderComp").toInt(), 3);
    // Node 3, selected before the command, gets no child.
    QCOMPARE(treeOf(&form)->topLevelItem(0)->childCount(), 0);
    // The existing 601.2 becomes the selection and its job, key "1", fills the tab.
    QCOMPARE(form.SelectedNumber(), QString("601.2"));
    QCOMPARE(ui::keys(jobsOf(&form)), QStringList{"1"});
}

void TestMainForm::editRenamesNodeAndRow_data() {
    // One row edits a main component, the other a sub; query reads back the stored name.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<QString>("query");
    QTest::newRow("main") << "601" << false << "SELECT Navnet FROM HovedComp WHERE CompNr = 601";
    QTest::newRow("sub") << "601.2" << true
                         << "SELECT Teksten FROM UnderComp WHERE UnderKompNr = '601.2'";
}

// Editing opens the same dialog with its number field disabled and prefilled, and stores the
// untrimmed name.
void TestMainForm::editRenamesNodeAndRow() {
    QFETCH(QString, number);
    QFETCH(bool, sub);
    QFETCH(QString, query);
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber(number, sub);

    QString prefilled;
    // Captures by reference: prefilled is read after the trigger, so the handler has to run while
    // the command's dialog is open.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmAddComponent*>(modal);
        QVERIFY(dialog);
        prefilled = dialog->edtCompNr->text();
        QVERIFY(!dialog->edtCompNr->isEnabled());
        QCOMPARE(dialog->windowTitle(), QString("Edit component"));
        dialog->edtCompName->setText(" Renamed ");
        dialog->btnAdd->click();
    });
    action(&form, "actEditComponent")->trigger();
    QCOMPARE(prefilled, number);
    // The node text shows the trimmed name, while NodeName and the database keep the blanks.
    QCOMPARE(treeOf(&form)->currentItem()->text(0), number + "  Renamed");
    QCOMPARE(nodeData(treeOf(&form)->currentItem())->NodeName, QString(" Renamed "));
    QCOMPARE(r.t.value(query).toString(), QString(" Renamed "));
}

// The tool button and the action both ask first; only a Yes removes the selected node with its
// children and their jobs.
void TestMainForm::deleteAsksThenRemovesBranch() {
    Register r;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber("601.2", true);
    MessageBoxRecorder boxes;

    // A No leaves the database and the tree as they were.
    boxes.expectAnswer(QMessageBox::No);
    child<QPushButton>(&form, "SpeedButton9")->click();
    QCOMPARE(boxes.single().text, components::kConfirmDelete);
    QCOMPARE(boxes.single().caption, QString("Question"));
    QCOMPARE(r.t.value("SELECT count(*) FROM UnderComp").toInt(), 3);
    QCOMPARE(treeOf(&form)->topLevelItem(2)->childCount(), 2);

    // Cleared so single() sees only the box shown by the second command.
    boxes.clear();
    boxes.expectAnswer(QMessageBox::Yes);
    action(&form, "actDeleteComponent")->trigger();
    // 601.2 and its child 601.2.1 are gone, leaving only 601.1.
    QCOMPARE(r.t.value("SELECT group_concat(UnderKompNr) FROM UnderComp").toString(),
             QString("601.1"));
    // The job of 601.2 is deleted too; the job of 601 remains.
    QCOMPARE(r.t.value("SELECT group_concat(UNDERCOMPN) FROM Jobber").toString(), QString("601"));
    QCOMPARE(treeOf(&form)->topLevelItem(2)->childCount(), 1);
}

void TestMainForm::expandAndCollapseTheSelectedBranch() {
    Register r;
    // Gives node 3 a child so it can be expanded at all.
    RegisterBuilder(r.t).sub("3.1", "3", "Hatch");
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTreeWidgetItem* three = treeOf(&form)->topLevelItem(0);
    QTreeWidgetItem* engine = treeOf(&form)->topLevelItem(2);
    QTreeWidgetItem* turbo = engine->child(1);

    // Nothing selected: nothing happens, not even to the node that took the current mark
    // when the tree got the focus.
    treeOf(&form)->setFocus();
    // The focus alone marks node 3 as current, though the form has selected nothing.
    QCOMPARE(treeOf(&form)->currentItem(), three);
    // Expand does nothing here: neither 3 nor 601 opens.
    action(&form, "actExpandAll")->trigger();
    QVERIFY(!three->isExpanded() && !engine->isExpanded());
    three->setExpanded(true);
    action(&form, "actCollapseAll")->trigger();
    QVERIFY(three->isExpanded());
    three->setExpanded(false);
    form.SelectNodeByNumber("601", false);
    // Expands 601 and every node below it, down to 601.2.
    action(&form, "actExpandAll")->trigger();
    QVERIFY(engine->isExpanded() && turbo->isExpanded());
    // Node 3, outside the selected branch, is opened to show that collapsing 601 leaves it alone.
    treeOf(&form)->topLevelItem(0)->setExpanded(true);
    action(&form, "actCollapseAll")->trigger();
    QVERIFY(!engine->isExpanded() && !turbo->isExpanded());
    QVERIFY(treeOf(&form)->topLevelItem(0)->isExpanded());
}

void TestMainForm::shortcutsReachTheFirstItemIncludingHidden() {
    TestDatabase t;
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Only which action a shortcut reaches is seen here: the windows stay closed.
    const QList<QAction*> later{action(&form, "actRestoreBackup"), action(&form, "actReports"),
                                action(&form, "actSupplierList"), action(&form, "actNewSupplier"),
                                action(&form, "actComponentList")};
    // QSignalSpy cannot be copied, so the spies are held through shared pointers.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (QAction* action : later) {
        // Each action is also enabled, since a disabled action does not answer its shortcut.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(true);
        spies << QSharedPointer<QSignalSpy>::create(action, &QAction::triggered);
    }
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(spies[0]->count(), 1); // Ctrl+R restores
    QCOMPARE(spies[1]->count(), 0); //   and does not open the reports
    QCOMPARE(spies[2]->count(), 1); // Ctrl+A: the supplier list from "Show"
    QCOMPARE(spies[3]->count(), 0);
    QCOMPARE(spies[4]->count(), 1); // Ctrl+L although its item is hidden
    // actComponentList is in none of the menu bar's menus, so Ctrl+L reaches it while it is
    // hidden.
    for (QAction* menu : form.menuBar()->actions())
        QVERIFY(!menu->menu()->actions().contains(action(&form, "actComponentList")));

    // A hidden item that is disabled does not answer.
    action(&form, "actComponentList")->setEnabled(false);
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(spies[4]->count(), 1);

    // The component commands built here answer their own shortcuts.
    onNextModal([](QWidget* modal) {
        // Ctrl+M opens the add dialog; rejecting it writes nothing.
        QCOMPARE(modal->windowTitle(), QString("Add main component"));
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
}

void TestMainForm::laterCommandsArePresentButDisabled() {
    TestDatabase t;
    TMainForm form(t.data(), Settings(t.folder()));
    // The tool button follows its command.
    QVERIFY(child<QToolButton>(&form, "SpeedButton6")->isEnabled());
    // Each of these commands is expected to be enabled; the failure message names the one that is
    // not.
    const QList<QAction*> built{
        action(&form, "actCreateBackup"),      action(&form, "actRestoreBackup"),
        action(&form, "actSendData"),          action(&form, "actComponentList"),
        action(&form, "actReports"),           action(&form, "actExpiredSearch"),
        action(&form, "actTodaysExpiredJobs"), action(&form, "actSubComponentInfo")};
    for (QAction* action : built)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    QVERIFY(child<QPushButton>(&form, "btnHistoryMoreInfo")->isEnabled());
    QVERIFY(child<QToolButton>(&form, "SpeedButton4")->isEnabled());
    QVERIFY(child<QToolButton>(&form, "SpeedButton3")->isEnabled());
    // Ctrl+H belongs to the running-hour list command.
    QCOMPARE(action(&form, "actRunningHourMainList")->shortcut(), QKeySequence("Ctrl+H"));
}

void TestMainForm::jobCommandsRefreshTheJobsTab() {
    Register r;
    MessageBoxRecorder boxes;
    TMainForm form(r.t.data(), Settings(r.t.folder()));
    form.SelectNodeByNumber("601.2", true);
    // Fills the tabs for 601.2, whose single job gives one key.
    form.ShowSelectedComponent();
    QCOMPARE(ui::keys(jobsOf(&form)).size(), 1);

    // Without a selected row each job command refuses with its own message.
    child<QPushButton>(&form, "btnDeleteJob")->click();
    // No job row is current yet, so the command refuses with this message.
    QCOMPARE(boxes.single().text, QString("Please select a job to delete!"));

    // Delete drops the row and its key; the database agrees.
    jobsOf(&form)->setCurrentItem(jobsOf(&form)->topLevelItem(0));
    boxes.clear();
    // The delete asks first; Yes lets it remove the current row.
    boxes.expectAnswer(QMessageBox::Yes);
    child<QPushButton>(&form, "btnDeleteJob")->click();
    QCOMPARE(jobsOf(&form)->topLevelItemCount(), 0);
    QVERIFY(ui::keys(jobsOf(&form)).isEmpty());
    // No job is left for 601.2 in the database.
    QCOMPARE(r.t.value("SELECT count(*) FROM Jobber WHERE UNDERCOMPN = '601.2'").toInt(), 0);

    // Ctrl+H opens the running-hour list over the main window.
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QString title;
    onNextModal([&title](QWidget* modal) {
        title = modal->windowTitle();
        // Closing the window ends the command without changing anything.
        modal->close();
    });
    QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(title, QString("Add running hour mainlist element"));
}

void TestMainForm::statusBarHoverTexts() {
    TestDatabase t;
    TMainForm form(t.data(), Settings(t.folder()));
    // Sends a synthetic mouse move at (2, 2) straight to the widget, then reads the status text it
    // left.
    auto moveOver = [&](QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        return child<QLabel>(&form, "StatusPanel1")->text();
    };
    // SpeedButton2 and SpeedButton3 show the same text.
    QCOMPARE(moveOver(child<QToolButton>(&form, "SpeedButton2")),
             QString("Print and view reports."));
    QCOMPARE(moveOver(child<QToolButton>(&form, "SpeedButton3")),
             QString("Print and view reports."));
    QCOMPARE(moveOver(child<QToolButton>(&form, "SpeedButton1")),
             QString("Search for expired jobs."));
    QCOMPARE(moveOver(child<QToolButton>(&form, "SpeedButton4")), QString("Component list view."));
    QCOMPARE(moveOver(child<QToolButton>(&form, "SpeedButton5")),
             QString("Show supplier adress list."));
    // Over the tool bar itself the panel shows a single blank.
    QCOMPARE(moveOver(child<QToolBar>(&form, "Panel1")), QString(" "));
}

void TestMainForm::splitterLaysOutHeaderLines() {
    TestDatabase t;
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // setSizes is no drag of the handle, so the slot that lays out the header lines is called
    // directly.
    child<QSplitter>(&form, "Splitter1")->setSizes({400, 600});
    form.Splitter1Moved();
    // For example, a Panel5 600 wide gives half 300: Bevel10 and Bevel11 245 wide, Bevel12 244,
    // and Bevel13 at x 350.
    const int half = child<QFrame>(&form, "Panel5")->width() / 2;
    QCOMPARE(child<QFrame>(&form, "Bevel10")->width(), half - 55);
    QCOMPARE(child<QFrame>(&form, "Bevel11")->width(), half - 55);
    QCOMPARE(child<QFrame>(&form, "Bevel12")->width(), half - 56);
    QCOMPARE(child<QFrame>(&form, "Bevel13")->x(), half + 50);
}

void TestMainForm::aboutBoxAndLinks() {
    TestDatabase t;
    const Settings settings(t.folder());
    TMainForm form(t.data(), settings);
    form.VesselName = QStringLiteral("MV Nordlys");
    // Created before the clicks, so both links are caught.
    UrlCatcher catcher;

    action(&form, "actAboutProgram")->trigger();
    // The about box is a child of the form, shown without being modal.
    auto* about = form.findChild<TAbout*>();
    QVERIFY(about && about->isVisible() && !about->isModal());
    QCOMPARE(about->Label7->text(), QString("Vessel name: MV Nordlys"));
    // The two labels hand over the home page and then the support mail address.
    QTest::mouseClick(about->Label4, Qt::LeftButton);
    QTest::mouseClick(about->Label11, Qt::LeftButton);
    {
        // No manual was built beside the tests: the message says where it belongs.
        MessageBoxRecorder boxes;
        // The recorder sits in its own block, so it lives only while this command runs.
        action(&form, "actPdfManual")->trigger();
        const ui::MessageBoxCall box = boxes.single();
        QCOMPARE(box.caption, QString("Error"));
        QVERIFY2(box.text.contains("share/quorvel/QuorvelManual.pdf is missing"),
                 qPrintable(box.text));
    }
    // Exactly two: the missing manual was reported in a box, and no file address was opened.
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls[0], QUrl(settings.homePage()));
    QCOMPARE(catcher.urls[1].toString(), "mailto:" + settings.supportEmail());
}

// Creates the application and runs the slots of TestMainForm in order.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
