// The keys and text display every window keeps: which button Return presses in each
// dialog from each kind of control, Tab out of multi-line fields, and stored text shown as
// typed. The same rules on a real desktop: tst_desktop.
#include "MessageBoxRecorder.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "app/TMainForm.h"
#include "components/TKompEditFrm.h"
#include "components/TNySpeifikasjonsF.h"
#include "components/TSlettHovedCompFrm.h"
#include "components/TSpesifikasjonFrm.h"
#include "data/Dates.h"
#include "jobs/JobStore.h"
#include "jobs/TEditJobFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "reports/TRapporterFrm.h"
#include "runhours/TCounterHistoryFrm.h"
#include "runhours/TGangTHovedListe.h"
#include "search/ExpiredJobs.h"
#include "search/TFilterHistoryFrm.h"
#include "search/TForfalltFrm.h"
#include "search/TSoekResFrm.h"
#include "spares/SparePartFields.h"
#include "spares/SparePartStore.h"
#include "spares/StoragePlacesBox.h"
#include "spares/SupplierStore.h"
#include "spares/TLeverandListFrm.h"
#include "spares/TLeverandSoekResFrm.h"
#include "spares/TLeverandoerFrm.h"
#include "spares/TNyResdel.h"
#include "spares/TResDelMerInfo.h"
#include "spares/TViewSparePartFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// The register every window here opens on: main component 601 with sub component 601.1,
// a counter, a job due before today, a spare part, a specification and a supplier, each
// holding `text` where a user types a name or a serial number.
void fillRegister(TestDatabase& t, const QString& text = QStringLiteral("Pump")) {
    // Every window opened below reads this register, so each finds a sub component, a job, a part,
    // a specification, a supplier and a history entry to show. Each name-like field gets text, so
    // storedTextIsShownAsTyped finds it in whichever label a window fills.
    RegisterBuilder r(t);
    r.main(601, "Engine").sub("601.1", "601", text);
    r.counter("601", 1200);
    r.calendarJob("601.1", "Change filter", "2026-03-01", 3, "Mnd");
    r.part("601.1", {{"Navn", text}, {"SerieNr", text}, {"Fabrikat", text}, {"Leverandoer", text}});
    r.specification("601.1", {{"SerieNr", text}, {"Fabrikat", text}});
    // The supplier is inserted directly with both name and address, the two fields whose absence
    // disables the supplier list's buttons.
    t.insert("Leverandoer", {"NAVN", "ADRESSE"}, {text, "Kaiveien 1"});
    r.history("601.1", {{"HvemGJ", "HK"}});
}

// Loads the lowest-ID job. A failed load or a missing row gives a default Job, so the caller gets
// a value to open a window with either way.
Job firstJob(TestDatabase& t) {
    const Result<std::optional<Job>> job =
        jobs::load(t.db(), t.value("SELECT min(ID) FROM Jobber").toLongLong());
    return job && *job ? **job : Job{};
}

// Same pattern for the lowest-ID spare part.
SparePart firstPart(TestDatabase& t) {
    const Result<std::optional<SparePart>> part =
        spareparts::load(t.db(), t.value("SELECT min(ID) FROM ResDeler").toLongLong());
    return part && *part ? **part : SparePart{};
}

// The first supplier from suppliers::all, or a default Supplier when the read fails or finds none.
Supplier firstSupplier(TestDatabase& t) {
    const Result<QList<Supplier>> all = suppliers::all(t.db());
    return all && !all->isEmpty() ? all->first() : Supplier{};
}

// Opens the window a test row names, shown and in the state the row is about.
QWidget* openWindow(const QString& name, TestDatabase& t) {
    // Each window is created with no parent, so the caller owns it and ShownWindow deletes it.
    TDataForm& data = t.data();
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. It is
    // emitted here so the editor runs the same handler as when main component 0 is picked by hand.
    if (name == "sub-component editor") {
        auto* editor = new TKompEditFrm(data, nullptr);
        editor->show();
        editor->ComboBox1->setCurrentIndex(0);
        emit editor->ComboBox1->activated(0);
        return editor;
    }
    // Returned unshown; ShownWindow shows every window it gets.
    if (name == "main-component delete")
        return new TSlettHovedCompFrm(data.db(), nullptr);
    // Matched by prefix, so "expired search, running hours" opens the same window with
    // ValueKindBox on its second entry as well.
    if (name.startsWith("expired search")) {
        auto* search = new TForfalltFrm(data);
        search->show();
        search->FilterKindBox->setCurrentIndex(1); // "All job types"
        if (name.endsWith("running hours"))
            search->ValueKindBox->setCurrentIndex(1);
        return search;
    }
    if (name == "results window") {
        auto* results = new TSoekResFrm(data);
        // Fills the list from today's expired query. On a failed query the list stays empty and
        // the test goes on.
        const Result<JobList> rows = RunTodaysExpiredQuery(t.db(), dates::today());
        results->FillFromQuery(rows ? *rows : JobList{});
        return results;
    }
    if (name == "history filter")
        return new TFilterHistoryFrm;
    if (name == "supplier list")
        return new TLeverandListFrm(data);
    if (name == "supplier search result")
        return new TLeverandSoekResFrm(data, {firstSupplier(t)}, [](qint64) {});
    if (name == "supplier view")
        return new TLeverandoerFrm(firstSupplier(t));
    if (name == "running hour list")
        return new TGangTHovedListe(data);
    if (name == "counter history")
        return new TCounterHistoryFrm(data, "601");
    if (name == "report chooser")
        return new TRapporterFrm(data);
    if (name == "sign-out")
        return new TNyHistorikkFKomp(data, firstJob(t));
    if (name == "job editor")
        return new TEditJobFrm(data, "601.1", "0", std::nullopt, std::nullopt);
    if (name == "new specification")
        return new TNySpeifikasjonsF(data);
    if (name == "specification view")
        return new TSpesifikasjonFrm(data, "601.1");
    if (name == "new spare part")
        return new TNyResdel(data, "601.1");
    if (name == "spare part view")
        return new TViewSparePartFrm(data, "601.1");
    if (name == "spare part info")
        return new TResDelMerInfo(data, firstPart(t));
    // Selects 601.1 so the main window's specification label can hold the stored serial that the
    // last label row checks.
    if (name == "main window") {
        auto* form = new TMainForm(data, Settings(t.folder()));
        form->SelectNodeByNumber("601.1", true);
        return form;
    }
    // qFatal ends the run, so a misspelt row name stops the tests here.
    qFatal("no window %s", qPrintable(name));
}

// The window of a row, shown, active, and deleted at the end of the test.
struct ShownWindow {
    // active records whether the window became active within qWaitForWindowActive's wait. The
    // tests QVERIFY it before they move focus or send keys.
    ShownWindow(const QString& name, TestDatabase& t) : window(openWindow(name, t)) {
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window);
    }
    // QPointer turns null if the window was already destroyed, and deleting null does nothing, so
    // a window that deleted itself is not freed twice.
    ~ShownWindow() { delete window.data(); }
    QPointer<QWidget> window;
    bool active = false;
};

// Shows the tab pages that hold `control`.
void bringIntoView(QWidget* control) {
    // Walks from the control up to the window. Wherever a parent is a QStackedWidget, the child on
    // that path becomes its current page, so a control on a hidden page is shown and can take the
    // focus.
    for (QWidget* page = control; page->parentWidget(); page = page->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget()))
            pages->setCurrentWidget(page);
}

// The named control, given the focus; null when it has none or does not take it.
QWidget* focusOn(QWidget* window, const QString& name) {
    // findChild searches the whole tree of children, so the name may sit on any tab page or inner
    // widget.
    auto* control = window->findChild<QWidget*>(name);
    if (!control)
        return nullptr;
    bringIntoView(control);
    control->setFocus(Qt::TabFocusReason);
    // setFocus reports nothing. Comparing with the application's focus widget turns a disabled,
    // hidden or no-focus control into null.
    return QApplication::focusWidget() == control ? control : nullptr;
}

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test function, so every row below works under the same pinned
    // environment.
    void initTestCase() { pinTestEnvironment(); }

    void returnPressesOnlyTheDialogsPurpose_data();
    void returnPressesOnlyTheDialogsPurpose();
    void tabLeavesMultiLineFields_data();
    void tabLeavesMultiLineFields();
    void storedTextIsShownAsTyped_data();
    void storedTextIsShownAsTyped();
    void supplierButtonsFollowTheChosenRowAfterADelete();
};

// focus is the objectName of the control holding the focus when Return is pressed. pressed is the
// text of the one button that must click.
void TestDialogKeys::returnPressesOnlyTheDialogsPurpose_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed"); // empty: Return presses nothing

    // In the supplier list, Return on the list presses More info.. and nothing else.
    QTest::newRow("supplier list: the list") << "supplier list"
                                             << "DBGrid1"
                                             << "More info..";
    // Rows with a button focused expect no click at all, not even of the focused button.
    QTest::newRow("supplier list: Delete.. focused") << "supplier list"
                                                     << "Button5"
                                                     << "";
    QTest::newRow("main-component delete: the list") << "main-component delete"
                                                     << "DBGrid1"
                                                     << "";
    QTest::newRow("main-component delete: Delete.. focused") << "main-component delete"
                                                             << "btnDelete"
                                                             << "";
    QTest::newRow("sub-component editor: number") << "sub-component editor"
                                                  << "Edit1"
                                                  << "Add..";
    QTest::newRow("sub-component editor: name") << "sub-component editor"
                                                << "Edit2"
                                                << "Add..";
    QTest::newRow("sub-component editor: main component") << "sub-component editor"
                                                          << "ComboBox1"
                                                          << "Add..";
    QTest::newRow("sub-component editor: the list") << "sub-component editor"
                                                    << "DBGrid1"
                                                    << "";
    QTest::newRow("sub-component editor: New.. focused") << "sub-component editor"
                                                         << "Button1"
                                                         << "";
    QTest::newRow("expired search: typed date") << "expired search"
                                                << "DateEdit"
                                                << "Search";
    QTest::newRow("expired search: filter kind") << "expired search"
                                                 << "FilterKindBox"
                                                 << "Search";
    QTest::newRow("expired search: Date.. focused") << "expired search"
                                                    << "DateBtn"
                                                    << "";
    // The running-hours variant of the expired search, opened with the second value kind.
    QTest::newRow("expired search: running hours") << "expired search, running hours"
                                                   << "RunningHoursEdit"
                                                   << "Search";
    QTest::newRow("results window: the list") << "results window"
                                              << "JobsListView"
                                              << "Sign out job..";
    QTest::newRow("results window: Close window focused") << "results window"
                                                          << "CloseBtn"
                                                          << "";
    QTest::newRow("history filter: main component") << "history filter"
                                                    << "MainCompFromEdit"
                                                    << "View";
    QTest::newRow("history filter: date") << "history filter"
                                          << "ToDateEdit"
                                          << "View";
    QTest::newRow("history filter: Select date.. focused") << "history filter"
                                                           << "FromDateBtn"
                                                           << "";
    QTest::newRow("running hour list: reading") << "running hour list"
                                                << "RunningHoursToday"
                                                << "Add..";
    QTest::newRow("running hour list: the list") << "running hour list"
                                                 << "RHListView"
                                                 << "";
    QTest::newRow("running hour list: Delete.. focused") << "running hour list"
                                                         << "DeleteBtn"
                                                         << "";
    QTest::newRow("counter history: the list") << "counter history"
                                               << "LogListView"
                                               << "";
    QTest::newRow("report chooser: the list") << "report chooser"
                                              << "ReportList"
                                              << "Show..";
    QTest::newRow("sign-out: performed by") << "sign-out"
                                            << "PerformedBy"
                                            << "OK";
    // Description is multi-line (see tabLeavesMultiLineFields), and Return in it presses no
    // button.
    QTest::newRow("sign-out: description") << "sign-out"
                                           << "Description"
                                           << "";
    QTest::newRow("job editor: name") << "job editor"
                                      << "JobName"
                                      << "Edit";
    QTest::newRow("job editor: Cancel focused") << "job editor"
                                                << "CancelBtn"
                                                << "";
    QTest::newRow("new spare part: name") << "new spare part"
                                          << "PartName"
                                          << "Add..";
    QTest::newRow("new spare part: storage places") << "new spare part"
                                                    << "PlacesList"
                                                    << "";
    QTest::newRow("new spare part: New.. supplier focused") << "new spare part"
                                                            << "NewSupplierBtn"
                                                            << "";
    QTest::newRow("spare part view: the list") << "spare part view"
                                               << "PartsGrid"
                                               << "More info..";
    QTest::newRow("supplier search result: the list") << "supplier search result"
                                                      << "ResultGrid"
                                                      << "More info..";
}

// Every button's own action is cut off, so the row sees which button Return presses and
// nothing else happens.
void TestDialogKeys::returnPressesOnlyTheDialogsPurpose() {
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    TestDatabase t;
    fillRegister(t);
    MessageBoxRecorder boxes;
    ShownWindow shown(window, t);
    // The focus check and the key press below rely on the window being active.
    QVERIFY(shown.active);
    QStringList clicked;
    // All of each button's clicked connections are removed and replaced by one that records its
    // text, so a press opens nothing and changes no data.
    for (QPushButton* button : shown.window->findChildren<QPushButton*>()) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        connect(button, &QPushButton::clicked, this,
                [&clicked, button] { clicked << button->text(); });
    }
    QWidget* control = focusOn(shown.window, focus);
    QVERIFY2(control, "the control does not take the focus");
    // The row is about Return, not about a button that the window left disabled.
    for (QPushButton* button : shown.window->findChildren<QPushButton*>())
        if (button->text() == pressed)
            QVERIFY(button->isEnabled());

    QTest::keyClick(control, Qt::Key_Return);
    // Exactly the expected button, once; an empty pressed means no click at all.
    QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    // Return must leave the window open.
    QVERIFY(shown.window->isVisible());
    // And no message box was raised by the key.
    QCOMPARE(boxes.texts(), QStringList());
}

// Each row names a window and one of its multi-line fields.
void TestDialogKeys::tabLeavesMultiLineFields_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("sign-out description") << "sign-out"
                                          << "Description";
    QTest::newRow("job description") << "job editor"
                                     << "Description";
    QTest::newRow("specification") << "new specification"
                                   << "MiscInfo";
    QTest::newRow("spare part") << "new spare part"
                                << "MiscInfo";
}

void TestDialogKeys::tabLeavesMultiLineFields() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    TestDatabase t;
    fillRegister(t);
    MessageBoxRecorder boxes;
    ShownWindow shown(window, t);
    QVERIFY(shown.active);
    // QPlainTextEdit and QTextEdit both derive from QAbstractScrollArea, so the cast accepts
    // either. Null also covers a field that did not take the focus.
    auto* memo = qobject_cast<QAbstractScrollArea*>(focusOn(shown.window, field));
    QVERIFY2(memo, "the field does not take the focus");
    // Reads the field's text whichever editor class it is. Anything that is not a QPlainTextEdit
    // is taken as a QTextEdit.
    const auto text = [memo] {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
            return plain->toPlainText();
        return qobject_cast<QTextEdit*>(memo)->toPlainText();
    };
    const QString before = text();

    // Unless tabChangesFocus is set, a Qt text editor inserts a tab character instead of passing
    // the focus on. The text is compared below to show nothing was typed.
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != memo);
    QCOMPARE(text(), before);
}

// Each row names a window and a label that shows stored text.
void TestDialogKeys::storedTextIsShownAsTyped_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::newRow("supplier view: name") << "supplier view"
                                         << "SupplierName";
    QTest::newRow("spare part info: name") << "spare part info"
                                           << "PartName";
    QTest::newRow("spare part info: serial number") << "spare part info"
                                                    << "SerialNr";
    QTest::newRow("spare part info: supplier") << "spare part info"
                                               << "SupplierName";
    QTest::newRow("spare part view: component") << "spare part view"
                                                << "CompName";
    QTest::newRow("specification view: serial number") << "specification view"
                                                       << "SerialNr";
    QTest::newRow("specification view: make") << "specification view"
                                              << "Make";
    QTest::newRow("main window: specification serial number") << "main window"
                                                              << "SpecSerial";
}

// Shown as markup, "<b>x</b>" would be a bold x, far narrower than the typed text.
void TestDialogKeys::storedTextIsShownAsTyped() {
    QFETCH(QString, window);
    QFETCH(QString, label);
    // fillRegister puts this string in every name-like field, so each row's label gets it
    // whichever field it shows.
    const QString stored = QStringLiteral("<b>x</b>");
    TestDatabase t;
    fillRegister(t, stored);
    MessageBoxRecorder boxes;
    ShownWindow shown(window, t);
    auto* shownLabel = shown.window->findChild<QLabel*>(label);
    QVERIFY(shownLabel);
    // QLabel::text() returns the set string in either text format, so only the width check below
    // tells plain text from rendered markup.
    QCOMPARE(shownLabel->text(), stored);
    // The size hint must fit the whole literal string in the label's font, which a rendered bold x
    // would not.
    QVERIFY(shownLabel->sizeHint().width() >= shownLabel->fontMetrics().horizontalAdvance(stored));
}

// A delete that leaves a row without name and address disables the buttons; choosing
// another supplier enables them again.
void TestDialogKeys::supplierButtonsFollowTheChosenRowAfterADelete() {
    TestDatabase t;
    t.insert("Leverandoer", {"NAVN"}, {"Berg Marine"});
    // The middle row has only a telephone number, neither name nor address.
    t.insert("Leverandoer", {"TELEFON"}, {"70 11 22 33"});
    t.insert("Leverandoer", {"NAVN"}, {"Nordvik AS"});
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // The delete below acts on the current row, Berg Marine.
    list.DBGrid1->setFocus();
    QVERIFY(list.Button5->isEnabled());

    // Set before the click, so the delete's confirmation box gets the answer Yes.
    boxes.expectAnswer(QMessageBox::Yes);
    list.Button5->click(); // Berg Marine; the telephone-only row becomes current
    QVERIFY(!list.Button5->isEnabled());

    // After the delete the telephone-only row is index 0, so index 1 is Nordvik AS, as the next
    // line confirms.
    list.DBGrid1->setCurrentItem(list.DBGrid1->topLevelItem(1));
    QCOMPARE(list.DBGrid1->currentItem()->text(0), QString("Nordvik AS"));
    // All four buttons come back, not only Button5, which was the one checked after the delete.
    for (QPushButton* button : {list.Button5, list.Button6, list.Button3, list.Button1})
        QVERIFY(button->isEnabled());
}

// Generates main() to run every private slot of TestDialogKeys. The moc include follows because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
