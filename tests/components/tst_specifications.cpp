/*
 * Tests the specification commands and windows. components::editSpecification opens
 * TNySpeifikasjonsF for the selected component; it adds a row when none exists, otherwise it edits
 * the first row. TSpesifikasjonFrm shows a row read-only as a modeless window. The local helper
 * registers an onNextModal callback before running the command, so the callback fills and closes
 * the dialog as soon as it appears. The command's `changed` set tells the caller which data was
 * written. Each test uses its own TestDatabase and records every message box.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "components/SpecificationCommands.h"
#include "components/SpecificationStore.h"
#include "components/TNySpeifikasjonsF.h"
#include "components/TSpesifikasjonFrm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

int specificationRows(TestDatabase& t) {
    return t.value("SELECT count(*) FROM Spesifikasjoner").toInt();
}

// Runs "Edit specification" for `number` with `fill` acting on the dialog.
ui::CommandResult editSpecification(TestDatabase& t, const QString& number,
                                    std::function<void(TNySpeifikasjonsF*)> fill) {
    onNextModal([fill](QWidget* modal) { fill(qobject_cast<TNySpeifikasjonsF*>(modal)); });
    return components::editSpecification(nullptr, t.data(), number);
}

} // namespace

class TestSpecifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void editWithoutSelectionAsks();
    void serialNumberIsRequired_data();
    void serialNumberIsRequired();
    void addThenEditTheSameRow();
    void editTouchesOnlyTheRowTheTabShows();
    void cancelWritesNothing();
    void viewShowsTheRowReadOnly();
};

void TestSpecifications::editWithoutSelectionAsks() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    // With no component selected, the command only shows a message; it opens no dialog and writes
    // nothing.
    const ui::CommandResult result = components::editSpecification(nullptr, t.data(), std::nullopt);
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text, QString("Please select the component on the left side of the "
                                          "user interface to add specification to."));
    QVERIFY(!result.changed);
    QCOMPARE(specificationRows(t), 0);
}

void TestSpecifications::serialNumberIsRequired_data() {
    QTest::addColumn<QString>("serial");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

void TestSpecifications::serialNumberIsRequired() {
    QFETCH(QString, serial);
    TestDatabase t;
    MessageBoxRecorder boxes;
    TNySpeifikasjonsF dialog(t.data());
    // KompNr is set directly because no command sets it here.
    dialog.KompNr = "601.2";
    dialog.show();
    dialog.SerieNr->setText(serial);
    dialog.Make->setText("MAN");
    // A serial number that is empty after trimming is refused; the dialog stays open and nothing
    // is written.
    dialog.OKBtn->click();
    QCOMPARE(boxes.single().caption, QString("Information"));
    QCOMPARE(boxes.single().text,
             QString("Please enter serial nr. before pressing the OK button."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(specificationRows(t), 0);
}

void TestSpecifications::addThenEditTheSameRow() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    // The number is passed with blanks around it to show that the stored UnderKompNr is trimmed.
    const ui::CommandResult added = editSpecification(t, " 601.2 ", [](TNySpeifikasjonsF* d) {
        QVERIFY(!d->EditExisting());
        QVERIFY(!d->Critical->isChecked());
        QCOMPARE(d->CancelBtn->text(), QString("Canel"));
        d->SerieNr->setText(" SN-1 ");
        d->Make->setText("MAN");
        d->MiscInfo->setPlainText("Line one\nLine two");
        d->Critical->setChecked(true);
        d->OKBtn->click();
    });
    // `changed` holds exactly the Specification flag, so the caller knows to refresh only that
    // data.
    QCOMPARE(added.changed, ui::DataSet(ui::Data::Specification));
    QCOMPARE(specificationRows(t), 1);
    // Texts as typed; the number trimmed.
    QCOMPARE(t.value("SELECT SerieNr || '|' || Fabrikat || '|' || DivInfo || '|' ||"
                     " KriftiskFSikkerhet || '|' || UnderKompNr FROM Spesifikasjoner")
                 .toString(),
             QString(" SN-1 |MAN|Line one\nLine two|1|601.2"));

    // The lookup is by the number as selected; the edit clears the make and the flag.
    editSpecification(t, "601.2", [](TNySpeifikasjonsF* d) {
        // A row now exists for 601.2, so the dialog opens in edit mode with the stored values.
        QVERIFY(d->EditExisting());
        QCOMPARE(d->SerieNr->text(), QString(" SN-1 "));
        QCOMPARE(d->MiscInfo->toPlainText(), QString("Line one\nLine two"));
        QVERIFY(d->Critical->isChecked());
        d->Make->clear();
        d->Critical->setChecked(false);
        d->OKBtn->click();
    });
    QCOMPARE(specificationRows(t), 1);
    // In SQLite, || with NULL gives NULL. The result "|0" therefore shows that the cleared make is
    // stored as empty text, not NULL, and the flag as 0.
    QCOMPARE(
        t.value("SELECT Fabrikat || '|' || KriftiskFSikkerhet FROM Spesifikasjoner").toString(),
        QString("|0"));
    QVERIFY(boxes.calls().isEmpty());
}

void TestSpecifications::editTouchesOnlyTheRowTheTabShows() {
    TestDatabase t;
    // An older file may hold two rows for one component: the tab shows the first.
    t.insert("Spesifikasjoner", {"UnderKompNr", "SerieNr", "Fabrikat"}, {"601.2", "A", "First"});
    t.insert("Spesifikasjoner", {"UnderKompNr", "SerieNr", "Fabrikat"}, {"601.2", "B", "Second"});
    t.insert("Spesifikasjoner", {"UnderKompNr", "SerieNr", "Fabrikat"}, {"601.3", "C", "Other"});
    MessageBoxRecorder boxes;
    // The dialog shows serial A, which is the first of the two rows for 601.2.
    editSpecification(t, "601.2", [](TNySpeifikasjonsF* d) {
        QCOMPARE(d->SerieNr->text(), QString("A"));
        d->SerieNr->setText("A2");
        d->OKBtn->click();
    });
    // Ordering by rowid gives insertion order. Only the first 601.2 row changed; B and the 601.3
    // row kept their values.
    QCOMPARE(t.value("SELECT group_concat(SerieNr || Fabrikat, ',') FROM"
                     " (SELECT * FROM Spesifikasjoner ORDER BY rowid)")
                 .toString(),
             QString("A2First,BSecond,COther"));
}

void TestSpecifications::cancelWritesNothing() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    // Cancel returns no change and leaves the table empty, even though a serial was typed.
    const ui::CommandResult result = editSpecification(t, "601.2", [](TNySpeifikasjonsF* d) {
        d->SerieNr->setText("SN-9");
        d->CancelBtn->click();
    });
    QVERIFY(!result.changed);
    QCOMPARE(specificationRows(t), 0);
}

void TestSpecifications::viewShowsTheRowReadOnly() {
    TestDatabase t;
    // The name shown in the window comes from the UnderComp row.
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
             {"601", "601.2", "Fuel pump", "601"});
    t.insert("Spesifikasjoner",
             {"UnderKompNr", "SerieNr", "Fabrikat", "KriftiskFSikkerhet", "DivInfo"},
             {"601.2", "SN-7", "Bosch", 1, "Spare seals\nin store 2"});
    MessageBoxRecorder boxes;
    // Modeless: it shows itself and frees itself when closed.
    QPointer<TSpesifikasjonFrm> view = new TSpesifikasjonFrm(t.data(), "601.2");
    QVERIFY(view->isVisible());
    QVERIFY(!view->isModal());
    QCOMPARE(view->CompNr->text(), QString("601.2"));
    QCOMPARE(view->CompName->text(), QString("Fuel pump"));
    QVERIFY(view->CompName->font().bold());
    QCOMPARE(view->SerialNr->text(), QString("SN-7"));
    QCOMPARE(view->Make->text(), QString("Bosch"));
    QCOMPARE(view->MiscInfo->toPlainText(), QString("Spare seals\nin store 2"));
    QVERIFY(view->MiscInfo->isReadOnly());
    QVERIFY(view->Critical->isChecked());
    // A real mouse click does not untick the box, so the flag cannot be changed from this window.
    QTest::mouseClick(view->Critical, Qt::LeftButton);
    QVERIFY(view->Critical->isChecked());
    view->OKBtn->click();
    // QTRY_VERIFY keeps processing events until the window is gone, so a deletion that waits for
    // the event loop still passes.
    QTRY_VERIFY(view.isNull());

    // Without a specification the values stay empty and the box unticked.
    QPointer<TSpesifikasjonFrm> empty = new TSpesifikasjonFrm(t.data(), "601.3");
    QVERIFY(empty->SerialNr->text().isEmpty());
    QVERIFY(!empty->Critical->isChecked());
    empty->close();
    QTRY_VERIFY(empty.isNull());
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(TestSpecifications)
#include "tst_specifications.moc"
