/*
 * Drives the main window's Specification and Spare parts tabs, and its ways into the supplier
 * list, against a small seeded database, with a fresh Register and TMainForm in each test. A
 * dialog opened with exec() is handled by a callback queued with onNextModal before the click that
 * opens it, because the click returns only once the dialog closes. Message boxes go to a
 * MessageBoxRecorder, which records their texts and answers questions from answers queued before
 * the click.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "components/TNySpeifikasjonsF.h"
#include "spares/SparePartFields.h"
#include "spares/TEdtSparePartFrm.h"
#include "spares/TLeverandListFrm.h"
#include "spares/TNyResdel.h"
#include "spares/TResDelMerInfo.h"
#include "ui/KeyedList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// The Specification and Spare parts tabs and the supplier list, driven from the main
// window: each command reaches its dialog and the window shows what was written.

namespace {

// Seeds main component 601, its sub-component 601.2 and one spare part, Filter, under 601.2; the
// tests select node 601.2 so that the tabs show that part.
struct Register {
    Register() {
        t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten", "ParentNodeNr"},
                 {"601", "601.2", "Turbo", "601"});
        t.insert("ResDeler", {"UnderCompN", "Navn", "KFSikkerhet"}, {"601.2", "Filter", 1});
    }
    TestDatabase t;
};

// Returns the text of one column for each top-level row in display order, so a comparison checks
// both which rows are listed and their order.
QStringList column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// The Ctrl+A check needs the form shown and active, because QTest::keyClick delivers the key to
// the form and the shortcut must reach its actions.
void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestSparesWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    // With no component selected, the command only shows a refusal box. After 601.2 is selected,
    // the first round adds a specification and the second opens the same dialog in edit mode for
    // it.
    void editSpecificationAddsThenEdits() {
        Register r;
        MessageBoxRecorder boxes;
        TMainForm form(r.t.data(), Settings(r.t.folder()));
        child<QPushButton>(&form, "btnEditSpecification")->click();
        QCOMPARE(boxes.single().text, QString("Please select the component on the left side of "
                                              "the user interface to add specification to."));

        // The tabs fill from the component that ShowSelectedComponent shows, so both calls must
        // come before any command.
        form.SelectNodeByNumber("601.2", true);
        form.ShowSelectedComponent();
        for (const QString serial : {"SN-1", "SN-2"}) {
            bool editing = false;
            // This is queued before the click because the click blocks in the dialog's exec(); the
            // callback runs inside that loop, fills the fields and accepts.
            onNextModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<TNySpeifikasjonsF*>(modal);
                QVERIFY(dialog);
                editing = dialog->EditExisting();
                dialog->SerieNr->setText(serial);
                dialog->Make->setText("Maker");
                dialog->OKBtn->click();
            });
            child<QPushButton>(&form, "btnEditSpecification")->click();
            QCOMPARE(editing, serial == "SN-2"); // the second time edits the first row
            QCOMPARE(child<QLabel>(&form, "SpecSerial")->text(), serial);
        }
        QCOMPARE(child<QLabel>(&form, "SpecMake")->text(), QString("Maker"));
        // Only one row exists after two rounds, which shows that the second round updated the
        // first row instead of inserting a new one.
        QCOMPARE(r.t.value("SELECT count(*) FROM Spesifikasjoner").toInt(), 1);
    }

    void sparePartCommandsRefillTheTab() {
        Register r;
        MessageBoxRecorder boxes;
        TMainForm form(r.t.data(), Settings(r.t.folder()));
        form.SelectNodeByNumber("601.2", true);
        form.ShowSelectedComponent();
        QCOMPARE(column(sparePartsOf(&form), 0), QStringList{"Filter"});

        // Add: the new part is listed last and selected.
        onNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TNyResdel*>(modal);
            QVERIFY(dialog);
            dialog->Fields->PartName->setText("Gasket");
            dialog->AddBtn->click();
        });
        child<QPushButton>(&form, "btnAddSparePart")->click();
        QCOMPARE(column(sparePartsOf(&form), 0), (QStringList{"Filter", "Gasket"}));
        QCOMPARE(sparePartsOf(&form)->currentItem(), sparePartsOf(&form)->topLevelItem(1));
        QCOMPARE(r.t.value("SELECT UnderCompN FROM ResDeler WHERE Navn = 'Gasket'").toString(),
                 QString("601.2"));

        // A double click edits the row under it; the row stays selected after the refill.
        QTreeWidgetItem* filter = sparePartsOf(&form)->topLevelItem(0);
        sparePartsOf(&form)->setCurrentItem(filter);
        QString editedId;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TEdtSparePartFrm*>(modal);
            QVERIFY(dialog);
            editedId = dialog->PartId;
            dialog->Fields->PartName->setText("Oil filter");
            dialog->EditBtn->click();
        });
        // Emitting the signal directly avoids any mouse position; the item passed was made current
        // just before.
        emit sparePartsOf(&form)->itemDoubleClicked(filter, 0);
        // The dialog was opened for the part whose key is the first row's, and after the refill
        // that row is still the renamed Filter part.
        QCOMPARE(editedId, ui::keys(sparePartsOf(&form)).first());
        QCOMPARE(column(sparePartsOf(&form), 0), (QStringList{"Oil filter", "Gasket"}));
        QCOMPARE(ui::selectedRow(sparePartsOf(&form)), 0);

        // More info shows the selected part.
        QString shown;
        onNextModal([&](QWidget* modal) {
            auto* info = qobject_cast<TResDelMerInfo*>(modal);
            QVERIFY(info);
            shown = info->PartName->text();
            info->close();
        });
        child<QPushButton>(&form, "btnSparePartMoreInfo")->click();
        QCOMPARE(shown, QString("Oil filter"));

        // Delete asks, then drops the row and the part.
        boxes.expectAnswer(QMessageBox::Yes);
        // This box uses the Yes answer queued above; without that answer the recorder would fail
        // the test and answer No.
        child<QPushButton>(&form, "btnDeleteSparePart")->click();
        QCOMPARE(boxes.single().text, QString("Are you sure you want to delete this spare part?"));
        QCOMPARE(column(sparePartsOf(&form), 0), QStringList{"Gasket"});
        QCOMPARE(r.t.value("SELECT count(*) FROM ResDeler WHERE Navn = 'Oil filter'").toInt(), 0);

        // Without a selected row each command refuses with its own message.
        sparePartsOf(&form)->clearSelection();
        // Both the selection and the current item are cleared, so none of the three commands finds
        // a row to act on.
        sparePartsOf(&form)->setCurrentItem(nullptr);
        const QList<std::pair<QPushButton*, QString>> refusals = {
            {child<QPushButton>(&form, "btnEditSparePart"), "Please select a spare part to edit!"},
            {child<QPushButton>(&form, "btnDeleteSparePart"),
             "Please select a spare part to delete!"},
            {child<QPushButton>(&form, "btnSparePartMoreInfo"),
             "Please select a spare part to display more info about!"}};
        for (const auto& [button, text] : refusals) {
            // The recorder is cleared each round so that single() sees only the box of the button
            // just clicked.
            boxes.clear();
            button->click();
            QCOMPARE(boxes.single().text, text);
        }
    }

    void supplierListFromMenuShortcutAndHiddenEntries() {
        Register r;
        TMainForm form(r.t.data(), Settings(r.t.folder()));
        showActive(form);
        // The hidden item carries no shortcut of its own, so Ctrl+A is not ambiguous.
        QVERIFY(action(&form, "actNewSupplier")->shortcut().isEmpty());
        QCOMPARE(action(&form, "actSupplierList")->shortcut(), QKeySequence("Ctrl+A"));

        // Each entry pairs a label, which is reported if its dialog does not open, with the action
        // that should open the supplier list.
        const QList<std::pair<const char*, std::function<void()>>> entries = {
            {"Ctrl+A", [&] { QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier); }},
            {"tool button Address", [&] { child<QToolButton>(&form, "SpeedButton5")->click(); }},
            {"hidden item", [&] { action(&form, "actNewSupplier")->trigger(); }},
        };
        for (const auto& [entry, enter] : entries) {
            bool opened = false;
            onNextModal([&](QWidget* modal) {
                opened = qobject_cast<TLeverandListFrm*>(modal) != nullptr;
                // Closing the list at once lets enter() return, so the loop goes on to the next
                // way in.
                modal->close();
            });
            enter();
            QVERIFY2(opened, entry);
        }
    }
};

// QTEST_MAIN builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestSparesWindow)
#include "tst_spareswindow.moc"
