/*
 * Exercises the supplier address list: the add, edit and search dialogs, how the list form enables
 * its record buttons, what a deletion leaves in spare parts, and suppliersearch::search itself.
 * Each test builds its own TestDatabase and seeds rows with addSupplier. Dialogs are driven by
 * onNextModal callbacks queued before the click that runs them, and a new callback is nested
 * inside the outer one when one dialog opens another. The search is checked both through its
 * dialog and directly, including that the folded copies it reads stay current after writes by any
 * path and after a schema upgrade.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "data/FoldedCopies.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"
#include "spares/SparePartStore.h"
#include "spares/SupplierFields.h"
#include "spares/SupplierSearch.h"
#include "spares/TEnNyAdresse.h"
#include "spares/TLeverandEditFrm.h"
#include "spares/TLeverandListFrm.h"
#include "spares/TLeverandSoekFrm.h"
#include "spares/TLeverandSoekResFrm.h"
#include "spares/TLeverandoerFrm.h"
#include "spares/TResDelMerInfo.h"
#include "ui/KeyedList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Values go to the eight columns by position. QStringList::value gives an empty string past the
// end, so a list holding only a name leaves every other column empty. The largest ID is returned
// as the new row's id.
qint64 addSupplier(TestDatabase& t, const QStringList& values) {
    t.insert("Leverandoer",
             {"NAVN", "ADRESSE", "TELEFON", "FAX", "E_POST", "PostNr", "Kommune", "OTHERINF"},
             {values.value(0), values.value(1), values.value(2), values.value(3), values.value(4),
              values.value(5), values.value(6), values.value(7)});
    return t.value("SELECT max(ID) FROM Leverandoer").toLongLong();
}

// Names of the hits of one search.
QStringList searchNames(TestDatabase& t, const QString& column, const QString& text) {
    // A failed search stops the whole run with qFatal, because there is no list to compare;
    // otherwise the names come back in the order of the hits.
    const Result<QList<Supplier>> hits = suppliersearch::search(t.db(), column, text);
    if (!hits)
        qFatal("search failed: %s", qPrintable(hits.message()));
    QStringList names;
    for (const Supplier& s : *hits)
        names << s.entry.navn;
    return names;
}

// Button5, Button6, Button3 and Button1 are expected to switch together; the state of Button5 is
// returned, and any button that differs from it stops the run.
bool recordButtonsEnabled(TLeverandListFrm& list) {
    const bool enabled = list.Button5->isEnabled();
    for (QPushButton* b : {list.Button6, list.Button3, list.Button1})
        if (b->isEnabled() != enabled)
            qFatal("record buttons disagree");
    return enabled;
}

// Delivers a focus-in event to the grid without needing the window to be active; the tests send it
// before they use the record buttons.
void focusGrid(TLeverandListFrm& list) {
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(list.DBGrid1, &focus);
}

// Button4 opens the add dialog, which is given only a name and then accepted; the callback is
// queued first because the click blocks until the dialog closes.
void addThroughDialog(TLeverandListFrm& list, const QString& name) {
    onNextModal([name](QWidget* modal) {
        auto* add = qobject_cast<TEnNyAdresse*>(modal);
        add->Fields->SupplierName->setText(name);
        add->AddBtn->click();
    });
    list.Button4->click();
}

} // namespace

class TestSuppliers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void addRefusesABlankName();
    void buttonsFollowTheList();
    void addSelectsTheNewRowAndAllowsRepeats();
    void editSavesOrLeavesTheRow();
    void deletingASupplierLeavesItsParts();
    void searchColumnChoice_data();
    void searchColumnChoice();
    void searchTextIsOrdinaryText_data();
    void searchTextIsOrdinaryText();
    void searchDialogAndMoreInfo();
    void searchFollowsEveryWriteAndUpgrade();
};

// Three spaces count as a blank name: the box appears, the dialog stays open and nothing is
// stored. The retry keeps the address typed before the refusal and stores the name with its
// trailing space.
void TestSuppliers::addRefusesABlankName() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    TEnNyAdresse dialog(t.data());
    dialog.show();
    dialog.Fields->SupplierName->setText("   ");
    dialog.Fields->Address->setText("Kaiveien 1");
    dialog.AddBtn->click();
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text,
             QString("Please specify supplier name before pressing the add button."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(t.value("SELECT count(*) FROM Leverandoer").toInt(), 0);

    dialog.Fields->SupplierName->setText("Nordvik AS ");
    dialog.Fields->Email->setText("post@nordvik.example");
    dialog.AddBtn->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(t.value("SELECT NAVN || '|' || ADRESSE || '|' || E_POST FROM Leverandoer").toString(),
             QString("Nordvik AS |Kaiveien 1|post@nordvik.example"));
}

void TestSuppliers::buttonsFollowTheList() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    // The buttons are disabled before the grid has had focus, and they stay disabled after focus
    // while the table is empty.
    QVERIFY(!recordButtonsEnabled(list));
    focusGrid(list);
    QVERIFY(!recordButtonsEnabled(list)); // empty table
    addThroughDialog(list, "Nordvik AS");
    QVERIFY(recordButtonsEnabled(list));

    // Deleting the last supplier disables them again.
    boxes.expectAnswer(QMessageBox::Yes);
    list.Button5->click();
    QCOMPARE(boxes.single().caption, QString("Question"));
    QCOMPARE(boxes.single().text, QString("Are you sure you want to delete this supplier?"));
    QCOMPARE(list.DBGrid1->topLevelItemCount(), 0);
    QVERIFY(!recordButtonsEnabled(list));

    // A supplier with only a telephone counts for enabling, not for keeping them.
    addSupplier(t, {"", "", "70 11 22 33"});
    addSupplier(t, {"", "", "70 44 55 66"});
    TLeverandListFrm phones(t.data());
    phones.show();
    focusGrid(phones);
    QVERIFY(recordButtonsEnabled(phones));
    boxes.expectAnswer(QMessageBox::Yes);
    phones.Button5->click();
    QCOMPARE(phones.DBGrid1->topLevelItemCount(), 1);
    QVERIFY(!recordButtonsEnabled(phones));
}

// Adding a name already in the list is accepted: both Nordvik AS rows are listed after Berg
// Marine, and the last one added, row 2, is selected.
void TestSuppliers::addSelectsTheNewRowAndAllowsRepeats() {
    TestDatabase t;
    addSupplier(t, {"Berg Marine"});
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    addThroughDialog(list, "Nordvik AS");
    addThroughDialog(list, "Nordvik AS");
    QCOMPARE(list.DBGrid1->topLevelItemCount(), 3);
    QCOMPARE(ui::selectedRow(list.DBGrid1), 2);
    QCOMPARE(list.DBGrid1->topLevelItem(1)->text(0), QString("Nordvik AS"));
    QCOMPARE(list.DBGrid1->topLevelItem(2)->text(0), QString("Nordvik AS"));
    // Cancel keeps the row that was current.
    ui::selectRow(list.DBGrid1, 0);
    onNextModal([](QWidget* modal) { qobject_cast<TEnNyAdresse*>(modal)->CancelBtn->click(); });
    list.Button4->click();
    QCOMPARE(ui::selectedRow(list.DBGrid1), 0);
    QVERIFY(boxes.calls().isEmpty());
}

// Cancel leaves the stored row and the selection as they were, and the dialog's address shows it
// opened on row 1. Saving then writes the cleared name and the new telephone, keeps the two-line
// OTHERINF, refreshes column 2 of the grid and keeps row 1 selected.
void TestSuppliers::editSavesOrLeavesTheRow() {
    TestDatabase t;
    addSupplier(t, {"Berg Marine"});
    const qint64 id =
        addSupplier(t, {"Nordvik AS", "Kaiveien 1", "1", "2", "a@b", "", "", "Line 1\nLine 2"});
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    ui::selectRow(list.DBGrid1, 1);
    focusGrid(list);
    int opened = 0;
    // Counts how many times the dialog opens, so the check below proves it came exactly once.
    onNextModal([&opened](QWidget* modal) {
        auto* edit = qobject_cast<TLeverandEditFrm*>(modal);
        ++opened;
        QCOMPARE(edit->Fields->Address->text(), QString("Kaiveien 1"));
        edit->Fields->SupplierName->setText("Changed");
        edit->CancelBtn->click();
    });
    list.Button6->click();
    QCOMPARE(opened, 1);
    QCOMPARE(t.value("SELECT NAVN FROM Leverandoer WHERE ID = ?", {id}).toString(),
             QString("Nordvik AS"));
    QCOMPARE(ui::selectedRow(list.DBGrid1), 1);

    onNextModal([](QWidget* modal) {
        auto* edit = qobject_cast<TLeverandEditFrm*>(modal);
        edit->Fields->SupplierName->clear(); // not checked
        edit->Fields->Telephone->setText("70 00 00 00");
        edit->EditBtn->click();
    });
    list.Button6->click();
    QCOMPARE(t.value("SELECT NAVN || '|' || TELEFON || '|' || OTHERINF FROM Leverandoer"
                     " WHERE ID = ?",
                     {id})
                 .toString(),
             QString("|70 00 00 00|Line 1\nLine 2"));
    QCOMPARE(ui::selectedRow(list.DBGrid1), 1);
    QCOMPARE(list.DBGrid1->topLevelItem(1)->text(2), QString("70 00 00 00"));
    QVERIFY(boxes.calls().isEmpty());
}

// Deleting a supplier removes only its Leverandoer row. ResDeler keeps the supplier's name as
// plain text, so the part's info can no longer find that supplier in the list.
void TestSuppliers::deletingASupplierLeavesItsParts() {
    TestDatabase t;
    addSupplier(t, {"Nordvik AS"});
    t.insert("ResDeler", {"UnderCompN", "Navn", "Leverandoer"},
             {"601.2", "Impeller", "Nordvik AS"});
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    ui::selectRow(list.DBGrid1, 0);
    focusGrid(list);
    boxes.expectAnswer(QMessageBox::Yes);
    list.Button5->click();
    QCOMPARE(t.value("SELECT count(*) FROM Leverandoer").toInt(), 0);
    QCOMPARE(t.value("SELECT Leverandoer FROM ResDeler").toString(), QString("Nordvik AS"));

    // The part still names it; its info says the supplier is gone.
    boxes.clear();
    const qint64 part = t.value("SELECT ID FROM ResDeler").toLongLong();
    TResDelMerInfo info(t.data(), **spareparts::load(t.db(), part));
    QCOMPARE(info.SupplierName->text(), QString("Nordvik AS"));
    info.SupplierInfoBtn->click();
    QCOMPARE(boxes.single().text,
             QString("The supplier of this spare part is not in the address list."));
}

// The column choices are the labels shown in the dialog. Matches are case-insensitive substrings:
// "70 1" is found inside "70 12 34 56", and "ÅLESUND" inside "Ålesund", because the State choice
// searches the Kommune value.
void TestSuppliers::searchColumnChoice_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    // Every column holds a value only in one supplier, so a hit shows the column searched.
    QTest::newRow("Name") << "Name"
                          << "ordvi" << QStringList{"Nordvik AS"};
    QTest::newRow("Address") << "Address"
                             << "kaivei" << QStringList{"Nordvik AS"};
    QTest::newRow("Postal Code") << "Postal Code"
                                 << "60" << QStringList{"Nordvik AS"};
    QTest::newRow("State") << "State"
                           << "ÅLESUND" << QStringList{"Nordvik AS"};
    QTest::newRow("Telephone") << "Telephone"
                               << "70 1" << QStringList{"Nordvik AS"};
    QTest::newRow("Fax") << "Fax"
                         << "71" << QStringList{"Nordvik AS"};
    QTest::newRow("E-mail") << "E-mail"
                            << "@NORD" << QStringList{"Nordvik AS"};
    // An empty text finds those that have a value, never an empty column.
    QTest::newRow("empty text") << "Fax"
                                << "" << QStringList{"Nordvik AS"};
    // Any other choice searches nothing and lists everybody; the choice is case-sensitive.
    QTest::newRow("other text") << "Zip"
                                << "nothing like it" << QStringList{"Nordvik AS", "Berg"};
    QTest::newRow("lower-case choice") << "name"
                                       << "zzz" << QStringList{"Nordvik AS", "Berg"};
}

// Nordvik AS fills every searched column and Berg fills none. When both are listed they come in
// insertion order, Nordvik AS before Berg, not in name order.
void TestSuppliers::searchColumnChoice() {
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    TestDatabase t;
    addSupplier(t, {"Nordvik AS", "Kaiveien 1", "70 12 34 56", "71 00", "post@nordvik.example",
                    "6002", "Ålesund"});
    addSupplier(t, {"Berg", "", "", "", "", "", ""});
    QCOMPARE(searchNames(t, column, text), hits);
}

// Characters that have a meaning in SQL or in LIKE patterns match only themselves: "a_b" must not
// find the seeded "axb Supply", and a lone "%" finds only the name that contains it. Case folding
// also covers Æ, Ø and Å.
void TestSuppliers::searchTextIsOrdinaryText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("quote") << "O'Brien" << QStringList{"O'Brien Ltd"};
    QTest::newRow("percent") << "100%" << QStringList{"100% Marine"};
    QTest::newRow("lone percent") << "%" << QStringList{"100% Marine"};
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b Supply"};
    QTest::newRow("backslash") << "\\n" << QStringList{"Back\\nslash"};
    QTest::newRow("lower case finds capitals") << "nordvik" << QStringList{"NORDVIK AS"};
    QTest::newRow("æøå fold") << "ÆRØ ÅS" << QStringList{"Ærø ås Service"};
    QTest::newRow("no hit") << "zzz" << QStringList{};
}

// Every row seeds the same seven names and searches only the Name column.
void TestSuppliers::searchTextIsOrdinaryText() {
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    TestDatabase t;
    for (const char* name : {"O'Brien Ltd", "100% Marine", "a_b Supply", "axb Supply",
                             "Back\\nslash", "NORDVIK AS", "Ærø ås Service"})
        addSupplier(t, {QString::fromUtf8(name)});
    QCOMPARE(searchNames(t, "Name", text), hits);
}

// The search reads folded copies of the columns: they must follow an insert or update by
// any writer, and an older database gets them filled by its upgrade.
void TestSuppliers::searchFollowsEveryWriteAndUpgrade() {
    TestDatabase t;
    QSqlDatabase db = t.db();
    const qint64 id = addSupplier(t, {"Østby AS", "Kaiveien 1"});
    QCOMPARE(searchNames(t, "Name", "ØSTBY"), QStringList{"Østby AS"});

    // Edited by the store, then behind its back: only the stored text is found.
    QVERIFY(suppliers::update(db, id, {"Ærø Marine", "Strandgata 2", "", "", "", ""}));
    QCOMPARE(searchNames(t, "Name", "østby"), QStringList{});
    QCOMPARE(searchNames(t, "Address", "STRANDGATA"), QStringList{"Ærø Marine"});
    // This raw UPDATE bypasses the store, so finding the new name shows that the database itself
    // refreshes the copies.
    QVERIFY(sql::run(db, "UPDATE Leverandoer SET NAVN = 'Berg Ålesund' WHERE ID = ?", {id}));
    QCOMPARE(searchNames(t, "Name", "ærø"), QStringList{});
    QCOMPARE(searchNames(t, "Name", "ÅLESUND"), QStringList{"Berg Ålesund"});

    // A database from before the copies: rows written then are found after the upgrade,
    // and so are rows written after it.
    const schema::FoldedCopies& copies = schema::supplierFoldedCopies();
    // Dropping the triggers and the folded columns, then setting version 2, turns the database
    // back into one from before the copies existed.
    for (const char* trigger : {"Leverandoer_FoldOnInsert", "Leverandoer_FoldOnUpdate"})
        QVERIFY(sql::run(db, QStringLiteral("DROP TRIGGER %1").arg(trigger)));
    for (const QString& column : copies.columns)
        QVERIFY(
            sql::run(db, "ALTER TABLE Leverandoer DROP COLUMN " + schema::foldedCopyOf(column)));
    QVERIFY(schema::setVersion(db, 2));
    // This row is written while there are no triggers or copies, so only the upgrade can make it
    // findable.
    addSupplier(t, {"NORDVIK Ø", "", "", "", "", "6002", "ÅLESUND"});
    // The upgrade from version 2 must bring the database to the current version, with the copies
    // filled for rows that are already there.
    const Status upgraded = schema::runSteps(db);
    QVERIFY2(upgraded, qPrintable(upgraded.message()));
    QCOMPARE(schema::version(db), schema::currentVersion());
    QCOMPARE(searchNames(t, "Name", "nordvik ø"), QStringList{"NORDVIK Ø"});
    QCOMPARE(searchNames(t, "State", "ålesund"), QStringList{"NORDVIK Ø"});
    // A row added after the upgrade is found too, so copies are kept on insert again; both Ålesund
    // names come back in ID order.
    addSupplier(t, {"Ålesund Diesel"});
    QCOMPARE(searchNames(t, "Name", "ålesund"), (QStringList{"Berg Ålesund", "Ålesund Diesel"}));
}

// The dialogs nest here: the list opens the search dialog, the search opens the result list, and
// the result list opens the supplier view. Each callback queues the next one before the click that
// opens the next dialog, and closes its own dialog at the end so that the outer exec() returns.
void TestSuppliers::searchDialogAndMoreInfo() {
    TestDatabase t;
    addSupplier(t, {"Berg Marine", "Havna 2", "1"});
    const qint64 nordvik = addSupplier(t, {"Nordvik AS", "Kaiveien 1", "2"});
    addSupplier(t, {"Nordvik Teknikk", "Kaiveien 9", "3"});
    MessageBoxRecorder boxes;
    TLeverandListFrm list(t.data());
    list.show();
    ui::selectRow(list.DBGrid1, 0);
    focusGrid(list);

    onNextModal([&](QWidget* modal) {
        auto* search = qobject_cast<TLeverandSoekFrm*>(modal);
        QCOMPARE(search->ColumnBox->currentText(), QString("Name"));
        search->SearchText->setText("zzz");
        search->SearchBtn->click();
        QCOMPARE(boxes.single().caption, QString("Information"));
        QCOMPARE(boxes.single().text,
                 QString("Did not find any supplier matching those search criterias!"));
        boxes.clear();
        // The dialog stays for another search.
        search->SearchText->setText("NORDVIK");
        onNextModal([&](QWidget* resultModal) {
            auto* result = qobject_cast<TLeverandSoekResFrm*>(resultModal);
            // "NORDVIK" finds both Nordvik names regardless of case; row 0 is Nordvik AS, the
            // supplier the view then shows.
            QCOMPARE(result->ResultGrid->topLevelItemCount(), 2);
            ui::selectRow(result->ResultGrid, 0);
            onNextModal([](QWidget* viewModal) {
                auto* view = qobject_cast<TLeverandoerFrm*>(viewModal);
                QCOMPARE(view->SupplierName->text(), QString("Nordvik AS"));
                QCOMPARE(view->Address->toPlainText(), QString("Kaiveien 1"));
                view->OKBtn->click();
            });
            result->MoreInfoBtn->click();
            result->CloseBtn->click();
        });
        search->SearchBtn->click();
        search->CloseBtn->click();
    });
    list.Button3->click();
    // The list's current supplier is the one shown.
    QCOMPARE(ui::selectedKey(list.DBGrid1), std::optional<QString>(QString::number(nordvik)));
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
