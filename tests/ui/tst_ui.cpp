/*
 * Exercises two UI helpers through their widgets: the date field, which reads and writes dates in
 * the user's format and fills its edit from a modal picker, and the keyed list, a QTreeWidget
 * whose rows carry string keys in column 0 under Qt::UserRole. The picker tests queue an answer
 * with onNextModal before clicking the button, so the dialog is answered while it is open. The
 * date format is shared state: dateFieldShowsAWholeDate changes it and puts dd.MM.yyyy back
 * through a scope guard, the format the other date tests expect.
 */
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "ui/DateField.h"
#include "ui/KeyedList.h"
#include "ui/TDatoForm1.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

namespace {

// Answers the next "Select date" with `pick`, or cancels it when `pick` is null; notes the
// date the picker opened on.
void answerPicker(const QDate& pick, QDate* openedOn = nullptr) {
    // The handler is queued before the click that opens the picker; openedOn is captured as a
    // pointer, so it must outlive that click.
    onNextModal([=](QWidget* modal) {
        auto* picker = qobject_cast<TDatoForm1*>(modal);
        QVERIFY(picker);
        if (openedOn)
            *openedOn = picker->date();
        // A null pick means Cancel, which must leave the edit's text as it was.
        if (pick.isNull()) {
            picker->CancelBtn->click();
            return;
        }
        picker->setDate(pick);
        picker->OKBtn->click();
    });
}

} // namespace

class TestUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void dateFieldReadsStrictly_data();
    void dateFieldReadsStrictly();
    void pickerWritesThePickedDateOnlyOnOk();
    void pickerServesADisabledEditLaidOutApart();
    void dateFieldShowsAWholeDate_data();
    void dateFieldShowsAWholeDate();

    void rowsCarryTheirKeys();
    void selectionByKey();
    void keysFollowTheirRowsWhenSorted();
};

void TestUi::dateFieldReadsStrictly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("read");
    // Only the user's format with exact digits reads; anything else, an impossible day, the stored
    // form or trailing text included, gives a null QDate.
    QTest::newRow("the user's format") << "02.04.2026" << QDate(2026, 4, 2);
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("no such day") << "31.02.2026" << QDate();
    QTest::newRow("stored form, not the user's") << "2026-04-02" << QDate();
    QTest::newRow("trailing text") << "02.04.2026 x" << QDate();
    QTest::newRow("not a date") << "soon" << QDate();
}

void TestUi::dateFieldReadsStrictly() {
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QWidget parent;
    ui::DateField field(&parent, "ExpiredDate", "PickDateBtn");
    field.edit()->setText(typed);
    QCOMPARE(field.date(), read);
    // A valid read must round-trip: setDate writes back exactly what was typed, 02.04.2026 with
    // its leading zeros.
    if (read.isValid()) {
        field.setDate(read);
        QCOMPARE(field.edit()->text(), typed);
    }
}

void TestUi::pickerWritesThePickedDateOnlyOnOk() {
    QWidget parent;
    ui::DateField field(&parent, "ExpiredDate", "PickDateBtn");
    // DateField creates the edit and the button under parent with the given object names, so a
    // form can find them by name.
    QCOMPARE(parent.findChild<QLineEdit*>("ExpiredDate"), field.edit());
    QCOMPARE(parent.findChild<QPushButton*>("PickDateBtn"), field.button());
    parent.show();

    QDate openedOn;
    answerPicker(QDate(2026, 4, 2), &openedOn);
    field.button()->click();
    // The field starts empty, and the picker opens on dates::today().
    QCOMPARE(openedOn, dates::today());
    QCOMPARE(field.edit()->text(), QString("02.04.2026"));
    QCOMPARE(field.date(), QDate(2026, 4, 2));

    answerPicker(QDate());
    field.button()->click();
    // Cancel leaves the earlier date in place.
    QCOMPARE(field.edit()->text(), QString("02.04.2026"));
}

// Some windows keep the edit read-only by disabling it and place the button elsewhere:
// the button alone still fills the edit.
void TestUi::pickerServesADisabledEditLaidOutApart() {
    QWidget window;
    auto* editPanel = new QWidget(&window);
    auto* buttonPanel = new QWidget(&window);
    auto* edit = new QLineEdit(editPanel);
    auto* button = new QPushButton("..", buttonPanel);
    ui::connectDatePicker(button, edit);
    // The edit is disabled only after connecting; the button must still open the picker and fill
    // it.
    edit->setEnabled(false);
    window.show();

    answerPicker(QDate(2027, 1, 31));
    button->click();
    QVERIFY(button->isEnabled());
    QCOMPARE(edit->text(), QString("31.01.2027"));

    QWidget parent;
    ui::DateField field(&parent, "IssuedDate", "PickIssuedBtn");
    field.edit()->setEnabled(false);
    // Disabling a DateField's edit leaves its button enabled.
    QVERIFY(field.button()->isEnabled());
}

void TestUi::dateFieldShowsAWholeDate_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("digits") << "dd.MM.yyyy";
    QTest::newRow("month name") << "d. MMMM yyyy";
    QTest::newRow("weekday and month names") << "dddd d. MMMM yyyy";
}

// A row too narrow for all its controls squeezes the date edit no further than its date.
void TestUi::dateFieldShowsAWholeDate() {
    QFETCH(QString, format);
    dates::setFormat(format);
    // Puts the default format back even when a check fails, since every later test shares it.
    const auto pinnedFormat = qScopeGuard([] { dates::setFormat("dd.MM.yyyy"); });
    QWidget window;
    ui::DateField field(&window, "DateEdit", "DateBtn");
    auto* neighbour = new QLineEdit(&window);
    // A 400-pixel neighbour in a 10x10 window forces the layout to squeeze the date field.
    neighbour->setMinimumWidth(400);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(neighbour);
    row->addLayout(field.row());
    window.resize(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QLineEdit* edit = field.edit();
    field.setDate(QDate(2026, 9, 30)); // a long month and weekday name
    edit->setCursorPosition(0);
    // end(false) moves the cursor past the last character without selecting.
    edit->end(false);
    // The cursor after the last character lies inside the edit: the whole date fits.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() < edit->width());
}

void TestUi::rowsCarryTheirKeys() {
    QWidget parent;
    QTreeWidget* list = ui::makeKeyedList(&parent, "ListView3", {{"Name", 100}, {"Make", 0}});
    QCOMPARE(list->objectName(), QString("ListView3"));
    QCOMPARE(list->columnCount(), 2);
    // Without sorting the rows keep the given order, and keys reads them top to bottom.
    ui::fillKeyedList(list, {{"7", {"Pump", "ABB"}}, {"3", {"Anchor", "MAN"}}});
    QCOMPARE(ui::keys(list), (QStringList{"7", "3"}));
    QCOMPARE(list->topLevelItem(1)->data(0, Qt::UserRole).toString(), QString("3"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString("MAN"));

    QTreeWidgetItem* added = ui::addKeyedRow(list, {"12", {"Winch", "Kongsberg"}});
    QCOMPARE(ui::keyOf(added), QString("12"));
    QCOMPARE(ui::keys(list), (QStringList{"7", "3", "12"}));
    // keyOf on null gives an empty string.
    QCOMPARE(ui::keyOf(nullptr), QString());

    // A refill replaces every row, and the keys with them.
    ui::fillKeyedList(list, {{"40", {"Crane", ""}}});
    QCOMPARE(ui::keys(list), QStringList{"40"});

    // Rows written one by one, keyed by row ids kept as numbers, read back as the same keys.
    ui::fillKeyedList(list, 2, [](qsizetype index, QTreeWidgetItem* item) {
        // setKey takes a number as well; keys gives it back as decimal text.
        ui::setKey(item, qint64(100 + index));
        item->setText(0, QString("Row %1").arg(index));
    });
    QCOMPARE(ui::keys(list), (QStringList{"100", "101"}));
    QVERIFY(ui::selectKey(list, "101"));
    QCOMPARE(ui::selectedKeyNumber(list).value_or(-1), 101);
    QCOMPARE(list->currentItem()->text(0), QString("Row 1"));
}

void TestUi::selectionByKey() {
    QWidget parent;
    QTreeWidget* list = ui::makeKeyedList(&parent, "ListView1", {{"Name", 0}});
    // Key 3 appears twice, to show which row a repeated key selects.
    ui::fillKeyedList(list, {{"7", {"Pump"}}, {"3", {"Anchor"}}, {"3", {"Anchor again"}}});
    // Filling selects nothing.
    QVERIFY(!ui::selectedKey(list));

    QVERIFY(ui::selectKey(list, "3"));
    QCOMPARE(ui::selectedKey(list).value_or("none"), QString("3"));
    QCOMPARE(ui::selectedKeyNumber(list).value_or(-1), 3);
    QCOMPARE(ui::selectedRow(list), 1); // the first row of a repeated key

    // A missing key gives false and leaves the selection on row 1.
    QVERIFY(!ui::selectKey(list, "99"));
    QCOMPARE(ui::selectedRow(list), 1);

    // The list marks a row current on taking the focus without selecting it: that row is
    // no selection.
    list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::Clear);
    QVERIFY(!ui::selectedKey(list));
    QCOMPARE(ui::selectedRow(list), -1);

    QVERIFY(ui::selectRow(list, 2));
    ui::clearSelection(list);
    QVERIFY(!ui::selectedKey(list));
    QVERIFY(!ui::selectedKeyNumber(list));
    // Row 3 lies past the last row, 2, so selectRow fails.
    QVERIFY(!ui::selectRow(list, 3));
}

void TestUi::keysFollowTheirRowsWhenSorted() {
    QWidget parent;
    QTreeWidget* list = ui::makeKeyedList(&parent, "JobsListView", {{"Name", 0}});
    // With sorting on, rows take their place by the text of column 0 as they are inserted, so the
    // keys come back in name order: 3 for Anchor, 7 for Pump, 12 for Winch.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    ui::fillKeyedList(list, {{"7", {"Pump"}}, {"3", {"Anchor"}}, {"12", {"Winch"}}});
    QCOMPARE(ui::keys(list), (QStringList{"3", "7", "12"}));

    list->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(ui::keys(list), (QStringList{"12", "7", "3"}));
    QVERIFY(ui::selectKey(list, "3"));
    // selectKey finds Anchor's row at its new place after the re-sort.
    QCOMPARE(list->currentItem()->text(0), QString("Anchor"));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
