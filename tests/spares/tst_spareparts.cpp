/*
 * Checks the spare-part dialogs and views, the storage-place list they share, and the spares::
 * commands that return a ui::CommandResult telling the list what to refresh and select. Rows go
 * straight into ResDeler, Leverandoer and LagerPlasser through TestDatabase. Nested modal dialogs
 * are answered by handlers queued with onNextModal before the click that opens them.
 * MessageBoxRecorder captures message boxes and supplies the answer to questions. The new-part
 * dialog keeps its places in memory and writes part and places together on Add, all or nothing.
 * The edit dialog writes each place as soon as it is added or deleted, while its field edits wait
 * for Edit.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "spares/SparePartCommands.h"
#include "spares/SparePartFields.h"
#include "spares/SparePartStore.h"
#include "spares/StoragePlacesBox.h"
#include "spares/SupplierFields.h"
#include "spares/TEdtSparePartFrm.h"
#include "spares/TEnNyAdresse.h"
#include "spares/TLagretHvor.h"
#include "spares/TLeverandoerFrm.h"
#include "spares/TNyResdel.h"
#include "spares/TResDelMerInfo.h"
#include "spares/TViewSparePartFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

int rows(TestDatabase& t, const QString& table) {
    return t.value("SELECT count(*) FROM " + table).toInt();
}

// Inserts a part with fixed serial, type, make and notes and returns max(ID) as its ID, which
// holds while IDs only grow; the supplier is stored as a name, not a Leverandoer ID.
qint64 addPart(TestDatabase& t, const QString& name, const QString& supplier = QString(),
               bool critical = false, const QString& component = "601.2") {
    t.insert("ResDeler",
             {"UnderCompN", "Navn", "SerieNr", "Type", "Fabrikat", "KFSikkerhet", "Leverandoer",
              "DivInfo"},
             {component, name, "SN-1", "Std", "MAN", critical ? 1 : 0, supplier, "Notes"});
    return t.value("SELECT max(ID) FROM ResDeler").toLongLong();
}

qint64 addSupplier(TestDatabase& t, const QString& name, const QString& phone = "70 00 00 00") {
    t.insert("Leverandoer", {"NAVN", "ADRESSE", "TELEFON"}, {name, "Kaiveien 1", phone});
    return t.value("SELECT max(ID) FROM Leverandoer").toLongLong();
}

// Presses "New.." of a storage list and types `place` into TLagretHvor.
void newPlace(StoragePlacesBox* places, const QString& place, bool ok = true) {
    // The dialog is modal, so the click below blocks until it closes and the handler must be
    // queued first; with ok false the typed place is cancelled and not added.
    onNextModal([place, ok](QWidget* modal) {
        auto* dialog = qobject_cast<TLagretHvor*>(modal);
        dialog->StoredWhere->setText(place);
        (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
    });
    places->NewPlaceBtn->click();
}

void selectPlace(StoragePlacesBox* places, int row) {
    places->PlacesList->setCurrentItem(places->PlacesList->topLevelItem(row));
}

// LagerPlasser.NAVN holds the part ID as text; ordering by ID gives the places in the order
// written, comma-joined, or an empty string when there are none.
QString placesOf(TestDatabase& t, qint64 part) {
    return t
        .value("SELECT group_concat(LagerHvor, ',') FROM (SELECT LagerHvor FROM LagerPlasser"
               " WHERE NAVN = ? ORDER BY ID)",
               {QString::number(part)})
        .toString();
}

QStringList comboItems(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestSpareParts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void newPartWritesThePartAndItsPlaces();
    void newPartRefusesAnEmptyName();
    void placeDeleteChecksInOrder();
    void failureHalfwayLeavesNothing();
    void cancelWritesNothing();
    void newPartSupplierBoxStaysUnchosen();
    void editDialogWritesPlacesAtOnce();
    void editDialogKeepsItsSupplierAndSavesTyping();
    void moreInfoShowsThePart();
    void supplierInfoFindsTheFirstSupplierOfThatName();
    void tabCommandsWithoutSelection_data();
    void tabCommandsWithoutSelection();
    void tabCommandsRefreshAndSelect();
    void deleteKeepsThePlaces();
    void viewListsTheComponentsParts();
};

void TestSpareParts::newPartWritesThePartAndItsPlaces() {
    TestDatabase t;
    addSupplier(t, "Nordvik AS");
    MessageBoxRecorder boxes;
    // The component number is given with spaces and stored as "601.2", while the type "Std " keeps
    // its trailing space.
    TNyResdel dialog(t.data(), " 601.2 ");
    dialog.show();
    SparePartFields* f = dialog.Fields;
    // Focusing PartName loads the suppliers into SupplierBox, so index 0 is Nordvik AS.
    f->PartName->setFocus();
    QApplication::processEvents();
    f->PartName->setText("Impeller");
    f->PartType->setText("Std ");
    f->Make->setText("Jabsco");
    f->SupplierBox->setCurrentIndex(0);
    f->SerieNr->setText("SN-42");
    f->MiscInfo->setPlainText("Keep dry");
    f->Critical->setChecked(true);
    for (const char* place : {"Store 1", "Store 2", "Engine room"})
        newPlace(f->Places, place);
    // The column narrows from 238 to 221 once a fourth place is listed, and widens again when the
    // list is back to three.
    QCOMPARE(f->Places->PlacesList->columnWidth(0), 238);
    newPlace(f->Places, "Bridge");
    QCOMPARE(f->Places->PlacesList->columnWidth(0), 221);
    newPlace(f->Places, "Not this", false);
    QCOMPARE(f->Places->places(), QStringList({"Store 1", "Store 2", "Engine room", "Bridge"}));
    // Part and places reach the database only through Add.
    QCOMPARE(rows(t, "ResDeler"), 0); // nothing before "Add.."

    dialog.AddBtn->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(rows(t, "ResDeler"), 1);
    const qint64 id = dialog.addedId();
    QCOMPARE(t.value("SELECT UnderCompN || '|' || Navn || '|' || Type || '|' || Fabrikat || '|' ||"
                     " SerieNr || '|' || DivInfo || '|' || KFSikkerhet || '|' || Leverandoer"
                     " FROM ResDeler WHERE ID = ?",
                     {id})
                 .toString(),
             QString("601.2|Impeller|Std |Jabsco|SN-42|Keep dry|1|Nordvik AS"));
    QCOMPARE(placesOf(t, id), QString("Store 1,Store 2,Engine room,Bridge"));
    QVERIFY(boxes.calls().isEmpty());
}

void TestSpareParts::newPartRefusesAnEmptyName() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    TNyResdel dialog(t.data(), "601.2");
    dialog.show();
    // A name of only spaces counts as empty, and the refusal also keeps the listed place from
    // being written.
    dialog.Fields->PartName->setText("  ");
    newPlace(dialog.Fields->Places, "Store 1");
    dialog.AddBtn->click();
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text,
             QString("Please enter part name before pressing the add button."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(rows(t, "ResDeler"), 0);
    QCOMPARE(rows(t, "LagerPlasser"), 0);
}

void TestSpareParts::placeDeleteChecksInOrder() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    TNyResdel dialog(t.data(), "601.2");
    dialog.show();
    StoragePlacesBox* places = dialog.Fields->Places;
    // Delete checks in this order: an empty list, then no selected row, then a Yes/No question,
    // and only Yes removes the row.
    places->DeletePlaceBtn->click();
    QCOMPARE(boxes.single().text, QString("No items in the list!"));
    QCOMPARE(boxes.single().caption, QString("Information"));
    boxes.clear();
    for (const char* place : {"A", "B", "C", "D"})
        newPlace(places, place);
    places->PlacesList->clearSelection();
    places->DeletePlaceBtn->click();
    QCOMPARE(boxes.single().text, QString("Please select the item to delete!"));
    boxes.clear();

    selectPlace(places, 1);
    boxes.expectAnswer(QMessageBox::No);
    places->DeletePlaceBtn->click();
    QCOMPARE(boxes.single().caption, QString("Question"));
    QCOMPARE(boxes.single().text, QString("Are you sure you want to delete this item?"));
    QCOMPARE(places->places().size(), 4);
    boxes.clear();
    selectPlace(places, 1);
    boxes.expectAnswer(QMessageBox::Yes);
    places->DeletePlaceBtn->click();
    QCOMPARE(places->places(), QStringList({"A", "C", "D"}));
    QCOMPARE(places->PlacesList->columnWidth(0), 238);
    // Deletes, like adds, stay inside the new-part dialog and leave LagerPlasser untouched.
    QCOMPARE(rows(t, "LagerPlasser"), 0);
}

void TestSpareParts::failureHalfwayLeavesNothing() {
    TestDatabase t;
    // The second place fails to write, after the part and the first place have been.
    QSqlQuery trigger(t.db());
    // The trigger aborts the insert of "Flooded" with the text disk, which then appears in the
    // error box; zero rows afterwards show the part and "Store 1", already written, were rolled
    // back too.
    QVERIFY(trigger.exec("CREATE TRIGGER refuse BEFORE INSERT ON LagerPlasser"
                         " WHEN NEW.LagerHvor = 'Flooded' BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    MessageBoxRecorder boxes;
    TNyResdel dialog(t.data(), "601.2");
    dialog.show();
    dialog.Fields->PartName->setText("Impeller");
    newPlace(dialog.Fields->Places, "Store 1");
    newPlace(dialog.Fields->Places, "Flooded");
    newPlace(dialog.Fields->Places, "Store 3");
    dialog.AddBtn->click();
    QCOMPARE(boxes.single().caption, QString("Error"));
    QVERIFY2(boxes.single().text.startsWith("The spare part could not be saved.\n\ndisk"),
             qPrintable(boxes.single().text));
    QVERIFY(dialog.isVisible());
    QCOMPARE(rows(t, "ResDeler"), 0);
    QCOMPARE(rows(t, "LagerPlasser"), 0);
}

void TestSpareParts::cancelWritesNothing() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TNyResdel*>(modal);
        dialog->Fields->PartName->setText("Impeller");
        newPlace(dialog->Fields->Places, "Store 1");
        QCOMPARE(dialog->Fields->Places->places(), QStringList({"Store 1"}));
        dialog->CancelBtn->click();
    });
    // The handler queued above fills in the modal dialog and cancels; Cancel reports no change and
    // asks the list to keep its remembered row.
    const ui::CommandResult result =
        spares::addSparePart(nullptr, t.data(), QString("601.2"));
    QVERIFY(!result.changed);
    QCOMPARE(result.select.kind, ui::RowSelection::Kind::RememberedRow);
    QCOMPARE(rows(t, "ResDeler"), 0);
    QCOMPARE(rows(t, "LagerPlasser"), 0);
}

void TestSpareParts::newPartSupplierBoxStaysUnchosen() {
    TestDatabase t;
    addSupplier(t, "Nordvik AS");
    addSupplier(t, "Berg Marine");
    MessageBoxRecorder boxes;
    TNyResdel dialog(t.data(), "601.2");
    dialog.show();
    QComboBox* box = dialog.Fields->SupplierBox;
    // Suppliers load on the first focus into PartName, not when the dialog opens, in table order
    // rather than by name, and none is chosen, so the supplier stays blank unless picked.
    QVERIFY(!dialog.SuppliersLoaded());
    QCOMPARE(box->count(), 0);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.Fields->PartName, &focus);
    QVERIFY(dialog.SuppliersLoaded());
    QCOMPARE(comboItems(box), QStringList({"Nordvik AS", "Berg Marine"}));
    QCOMPARE(box->currentIndex(), -1);

    const auto addSupplierThroughNew = [&](const QString& name) {
        onNextModal([name](QWidget* modal) {
            auto* add = qobject_cast<TEnNyAdresse*>(modal);
            add->Fields->SupplierName->setText(name);
            add->AddBtn->click();
        });
        dialog.Fields->NewSupplierBtn->click();
    };
    // A supplier added through New is appended to the box without being chosen.
    addSupplierThroughNew("Havn Supply");
    QCOMPARE(comboItems(box), QStringList({"Nordvik AS", "Berg Marine", "Havn Supply"}));
    QCOMPARE(box->currentIndex(), -1);
    // A supplier already chosen stays chosen.
    box->setCurrentIndex(1);
    addSupplierThroughNew("Øst Teknikk");
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), QString("Berg Marine"));
    // A second focus does not reload.
    QSqlQuery(t.db()).exec("DELETE FROM Leverandoer");
    QApplication::sendEvent(dialog.Fields->PartName, &focus);
    QCOMPARE(box->count(), 4);
}

void TestSpareParts::editDialogWritesPlacesAtOnce() {
    TestDatabase t;
    const qint64 id = addPart(t, "Impeller");
    t.insert("LagerPlasser", {"NAVN", "LagerHvor"}, {QString::number(id), "Store 1"});
    // A place of another part ID must neither show in this dialog nor be changed by it.
    t.insert("LagerPlasser", {"NAVN", "LagerHvor"}, {QString::number(id + 1), "Other part"});
    MessageBoxRecorder boxes;
    auto part = spareparts::load(t.db(), id);
    TEdtSparePartFrm dialog(t.data(), **part);
    dialog.show();
    StoragePlacesBox* places = dialog.Fields->Places;
    QCOMPARE(places->places(), QStringList({"Store 1"}));
    QCOMPARE(places->PlacesList->columnWidth(0), 237);
    // PlaceIds keeps one ID per listed place and follows adds and deletes, four becoming three
    // below.
    QCOMPARE(dialog.PlaceIds.size(), 1);

    // In the edit dialog each New writes its place at once.
    newPlace(places, "Store 2");
    QCOMPARE(placesOf(t, id), QString("Store 1,Store 2"));
    newPlace(places, "Temporary");
    newPlace(places, "Store 4");
    QCOMPARE(places->PlacesList->columnWidth(0), 220);
    // Added and deleted in the same dialog: no row left.
    selectPlace(places, 2);
    boxes.expectAnswer(QMessageBox::Yes);
    places->DeletePlaceBtn->click();
    QCOMPARE(placesOf(t, id), QString("Store 1,Store 2,Store 4"));
    QCOMPARE(dialog.PlaceIds.size(), 3);
    // Here the column is 237 with three places and 220 with four, one less than in the new-part
    // dialog.
    QCOMPARE(places->PlacesList->columnWidth(0), 237);

    // Field edits are dropped by Cancel; the places stay saved.
    dialog.Fields->PartName->setText("Changed");
    dialog.CancelBtn->click();
    QCOMPARE(t.value("SELECT Navn FROM ResDeler WHERE ID = ?", {id}).toString(),
             QString("Impeller"));
    QCOMPARE(placesOf(t, id), QString("Store 1,Store 2,Store 4"));
    QCOMPARE(placesOf(t, id + 1), QString("Other part"));
}

void TestSpareParts::editDialogKeepsItsSupplierAndSavesTyping() {
    TestDatabase t;
    addSupplier(t, "Nordvik AS");
    const qint64 id = addPart(t, "Impeller", "Berg Marine");
    MessageBoxRecorder boxes;
    TEdtSparePartFrm dialog(t.data(), **spareparts::load(t.db(), id));
    dialog.show();
    QComboBox* box = dialog.Fields->SupplierBox;
    // Berg Marine is not in Leverandoer, yet shows as the current text while the list holds only
    // Nordvik AS; adding a supplier keeps it.
    QCOMPARE(box->currentText(), QString("Berg Marine"));
    QCOMPARE(comboItems(box), QStringList({"Nordvik AS"}));
    onNextModal([](QWidget* modal) {
        auto* add = qobject_cast<TEnNyAdresse*>(modal);
        add->Fields->SupplierName->setText("Havn Supply");
        add->AddBtn->click();
    });
    dialog.Fields->NewSupplierBtn->click();
    QCOMPARE(comboItems(box), QStringList({"Nordvik AS", "Havn Supply"}));
    QCOMPARE(box->currentText(), QString("Berg Marine"));
    dialog.EditBtn->click();
    QCOMPARE(t.value("SELECT Leverandoer FROM ResDeler WHERE ID = ?", {id}).toString(),
             QString("Berg Marine"));

    // A name typed freely is saved as typed; the name is not checked.
    TEdtSparePartFrm again(t.data(), **spareparts::load(t.db(), id));
    again.show();
    // The supplier keeps its trailing space, and an emptied name is saved with no refusal, unlike
    // in the new-part dialog.
    again.Fields->SupplierBox->setEditText("Typed Supplier ");
    again.Fields->PartName->clear();
    again.Fields->Critical->setChecked(true);
    again.EditBtn->click();
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(t.value("SELECT Leverandoer || '|' || Navn || '|' || KFSikkerhet || '|' || UnderCompN"
                     " FROM ResDeler WHERE ID = ?",
                     {id})
                 .toString(),
             QString("Typed Supplier ||1|601.2"));
    QVERIFY(boxes.calls().isEmpty());
}

void TestSpareParts::moreInfoShowsThePart() {
    TestDatabase t;
    // A supplier of a single space counts as blank, so the supplier button is disabled.
    const qint64 critical = addPart(t, "Impeller", " ", true);
    const qint64 plain = addPart(t, "Seal", "Nordvik AS", false);
    t.insert("LagerPlasser", {"NAVN", "LagerHvor"}, {QString::number(critical), "Store 1"});
    t.insert("LagerPlasser", {"NAVN", "LagerHvor"}, {QString::number(critical), "Store 2"});
    MessageBoxRecorder boxes;
    TResDelMerInfo first(t.data(), **spareparts::load(t.db(), critical));
    // Critical shows Yes or No for the stored 1 or 0.
    QCOMPARE(first.Critical->text(), QString("Yes"));
    QVERIFY(!first.SupplierInfoBtn->isEnabled()); // blank supplier
    QCOMPARE(first.PlacesGrid->rowCount(), 2);
    QCOMPARE(first.PlacesGrid->item(1, 0)->text(), QString("Store 2"));
    QCOMPARE(first.PlacesGrid->columnWidth(0), 399);
    QVERIFY(first.PartName->font().bold());
    TResDelMerInfo second(t.data(), **spareparts::load(t.db(), plain));
    QCOMPARE(second.Critical->text(), QString("No"));
    QVERIFY(second.SupplierInfoBtn->isEnabled());
    QCOMPARE(second.PlacesGrid->rowCount(), 0);
}

void TestSpareParts::supplierInfoFindsTheFirstSupplierOfThatName() {
    TestDatabase t;
    addSupplier(t, "Other AS", "1");
    // Names match regardless of case, also for Æ, Ø and Å, and the lowest ID wins, so the phone
    // shown is "first".
    addSupplier(t, "NORDVIK ÆØÅ", "first");
    addSupplier(t, "Nordvik æøå", "second");
    const qint64 named = addPart(t, "Impeller", "nordvik æøå");
    const qint64 unknown = addPart(t, "Seal", "Gone AS");
    MessageBoxRecorder boxes;
    TResDelMerInfo info(t.data(), **spareparts::load(t.db(), named));
    onNextModal([](QWidget* modal) {
        auto* view = qobject_cast<TLeverandoerFrm*>(modal);
        QCOMPARE(view->Telephone->text(), QString("first"));
        view->OKBtn->click();
    });
    info.SupplierInfoBtn->click();

    // A name no supplier has: a message, never some other supplier.
    TResDelMerInfo missing(t.data(), **spareparts::load(t.db(), unknown));
    missing.SupplierInfoBtn->click();
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text,
             QString("The supplier of this spare part is not in the address list."));
}

void TestSpareParts::tabCommandsWithoutSelection_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");
    // The command column picks the case in the switch below: 0 add, 1 edit, 2 delete, 3 more info.
    QTest::newRow("add") << 0
                         << "Please select the component on the left side of the user interface "
                            "to add spare parts to.";
    QTest::newRow("edit") << 1 << "Please select a spare part to edit!";
    QTest::newRow("delete") << 2 << "Please select a spare part to delete!";
    QTest::newRow("more info") << 3 << "Please select a spare part to display more info about!";
}

void TestSpareParts::tabCommandsWithoutSelection() {
    QFETCH(int, command);
    QFETCH(QString, message);
    TestDatabase t;
    MessageBoxRecorder boxes;
    ui::CommandResult result;
    switch (command) {
    case 0:
        // std::nullopt passes no selected component or part.
        result = spares::addSparePart(nullptr, t.data(), std::nullopt);
        break;
    case 1:
        result = spares::editSparePart(nullptr, t.data(), std::nullopt);
        break;
    case 2:
        result = spares::deleteSparePart(nullptr, t.data(), std::nullopt);
        break;
    default:
        result = spares::sparePartMoreInfo(nullptr, t.data(), std::nullopt);
    }
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text, message);
    QVERIFY(!result.changed);
    QCOMPARE(result.select.kind, ui::RowSelection::Kind::Unchanged);
    // A double click on no row says nothing.
    boxes.clear();
    // The fourth argument true marks a double click, which with no row shows no message.
    spares::editSparePart(nullptr, t.data(), std::nullopt, true);
    QVERIFY(boxes.calls().isEmpty());
}

void TestSpareParts::tabCommandsRefreshAndSelect() {
    TestDatabase t;
    const qint64 id = addPart(t, "Impeller");
    MessageBoxRecorder boxes;
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TNyResdel*>(modal);
        dialog->Fields->PartName->setText("Seal");
        dialog->AddBtn->click();
    });
    ui::CommandResult added =
        spares::addSparePart(nullptr, t.data(), QString("601.2"));
    // Adding reports spare parts as changed and re-read, asks for the last row and gives the list
    // focus.
    QCOMPARE(added.changed, ui::DataSet(ui::Data::SpareParts));
    QCOMPARE(added.rows, ui::Data::SpareParts);
    QCOMPARE(added.select.kind, ui::RowSelection::Kind::LastRow);
    QVERIFY(added.focusList);

    // A saved edit reports changed data and a cancelled one none; both ask for the remembered row
    // and list focus, and only "Saved" reaches the table.
    for (const bool ok : {true, false}) {
        onNextModal([ok](QWidget* modal) {
            auto* dialog = qobject_cast<TEdtSparePartFrm*>(modal);
            dialog->Fields->Make->setText(ok ? "Saved" : "Dropped");
            (ok ? dialog->EditBtn : dialog->CancelBtn)->click();
        });
        const ui::CommandResult edited =
            spares::editSparePart(nullptr, t.data(), id, true);
        QCOMPARE(!edited.changed, !ok);
        QCOMPARE(edited.select.kind, ui::RowSelection::Kind::RememberedRow);
        QVERIFY(edited.focusList);
    }
    QCOMPARE(t.value("SELECT Fabrikat FROM ResDeler WHERE ID = ?", {id}).toString(),
             QString("Saved"));

    // A part deleted meanwhile: the list is read again, no dialog opens.
    const ui::CommandResult gone =
        spares::editSparePart(nullptr, t.data(), id + 100);
    QCOMPARE(gone.changed, ui::DataSet(ui::Data::SpareParts));
    QVERIFY(boxes.calls().isEmpty());
}

void TestSpareParts::deleteKeepsThePlaces() {
    TestDatabase t;
    const qint64 id = addPart(t, "Impeller");
    t.insert("LagerPlasser", {"NAVN", "LagerHvor"}, {QString::number(id), "Store 1"});
    MessageBoxRecorder boxes;
    // Answered No, the part stays but focus still returns to the list; answered Yes, the list is
    // told to remove its selected row.
    boxes.expectAnswer(QMessageBox::No);
    ui::CommandResult kept = spares::deleteSparePart(nullptr, t.data(), id);
    QCOMPARE(boxes.single().caption, QString("Question"));
    QCOMPARE(boxes.single().text, QString("Are you sure you want to delete this spare part?"));
    QVERIFY(kept.focusList);
    QCOMPARE(rows(t, "ResDeler"), 1);
    boxes.expectAnswer(QMessageBox::Yes);
    const ui::CommandResult deleted = spares::deleteSparePart(nullptr, t.data(), id);
    QCOMPARE(deleted.select.kind, ui::RowSelection::Kind::RemoveSelectedRow);
    QCOMPARE(deleted.rows, ui::Data::SpareParts);
    QCOMPARE(rows(t, "ResDeler"), 0);
    // The part's place row is left in LagerPlasser after the part is gone.
    QCOMPARE(rows(t, "LagerPlasser"), 1);
}

void TestSpareParts::viewListsTheComponentsParts() {
    TestDatabase t;
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
             {"601", "601.2", "Fuel pump", "601"});
    // Only parts of 601.2 are listed, so "Elsewhere" on 601.3 is left out; column 1 holds the name
    // and column 4 Yes or No for critical.
    addPart(t, "Impeller", QString(), true);
    addPart(t, "Seal", QString(), false);
    addPart(t, "Elsewhere", QString(), false, "601.3");
    MessageBoxRecorder boxes;
    // The view shows itself non-modal on construction and is deleted after Close, which the
    // QPointer and QTRY_VERIFY detect.
    QPointer<TViewSparePartFrm> view = new TViewSparePartFrm(t.data(), "601.2");
    QVERIFY(view->isVisible());
    QVERIFY(!view->isModal());
    QCOMPARE(view->CompName->text(), QString("Fuel pump"));
    QCOMPARE(view->PartsGrid->rowCount(), 2);
    QCOMPARE(view->PartsGrid->item(0, 1)->text(), QString("Impeller"));
    QCOMPARE(view->PartsGrid->item(0, 4)->text(), QString("Yes"));
    QCOMPARE(view->PartsGrid->item(1, 4)->text(), QString("No"));
    view->PartsGrid->selectRow(1);
    onNextModal([](QWidget* modal) {
        auto* info = qobject_cast<TResDelMerInfo*>(modal);
        QCOMPARE(info->PartName->text(), QString("Seal"));
        info->OKBtn->click();
    });
    view->MoreInfoBtn->click();
    view->CloseBtn->click();
    QTRY_VERIFY(view.isNull());
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(TestSpareParts)
#include "tst_spareparts.moc"
