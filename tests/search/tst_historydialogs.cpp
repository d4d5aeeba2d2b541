// "Component history" for one history row, and the "Filter history" dialog.
#include "MessageBoxRecorder.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "search/SearchCommands.h"
#include "search/TFilterHistoryFrm.h"
#include "search/THistorikkFrm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixed date handed to pinTestEnvironment in initTestCase; the expected texts assume the dialogs
// treat it as today, e.g. the filter's default "from" is kToday.addDays(-180), which is 16
// September 2025.
const QDate kToday(2026, 3, 15);

// Adds one Historikk row for jobId with a fixed component, description, performer and date, plus
// the given hours text, then returns its ID by reading max(ID), so the caller gets the row just
// inserted as long as each new ID is larger than the earlier ones.
qint64 historyRow(TestDatabase& t, qint64 jobId, const QString& hours) {
    t.insert("Historikk",
             {"JobbID", "UNDERCOMPN", "CompNr", "InfoHBleG", "HvemGJ", "DatoUFRT", "GTUtfoert"},
             {jobId, "601.2", "601", "Changed the filter", "Per", "2026-03-02", hours});
    return t.value("SELECT max(ID) FROM Historikk").toLongLong();
}

// Sends a made-up focus-out event straight to the widget so a test can choose the reason (Tab or
// another window becoming active) without moving the real focus.
void focusOut(QWidget* widget, Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestHistoryDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    // The job row still exists, so the window shows the history row's own fields and the job's
    // name, due date, department and type, each enabled.
    void historyOfAnExistingJob() {
        TestDatabase t;
        t.insert("Jobber", {"Jobbordre", "ForfDato", "Department", "JobbType", "GangTForfall"},
                 {"Oil change", "2026-09-02", "M", "Kon", 0});
        const qint64 jobId = t.value("SELECT max(ID) FROM Jobber").toLongLong();
        // This first row has blank hours and is not the one opened, so the window has to load the
        // row by the ID it was given rather than the first row for the job.
        historyRow(t, jobId, "");
        const qint64 id = historyRow(t, jobId, "12 500");
        THistorikkFrm window(t.data(), id);
        QVERIFY(window.readStatus().ok() && window.found());
        QCOMPARE(window.ComponentEdit->text(), QString("601.2"));
        QCOMPARE(window.PerformedByEdit->text(), QString("Per"));
        // Stored ISO dates come back as day.month.year, e.g. 2026-03-02 shows as 02.03.2026.
        QCOMPARE(window.DateCompletedEdit->text(), QString("02.03.2026"));
        // The hours text is shown as stored, keeping the space inside "12 500".
        QCOMPARE(window.RunningHoursEdit->text(), QString("12 500"));
        QCOMPARE(window.DescriptionMemo->toPlainText(), QString("Changed the filter"));
        QCOMPARE(window.JobNameValue->text(), QString("Oil change"));
        QCOMPARE(window.NextExpirationValue->text(), QString("02.09.2026"));
        QVERIFY(window.NextExpirationValue->isEnabled() &&
                window.NextExpirationCaption->isEnabled());
        QCOMPARE(window.DepartmentValue->text(), QString("M"));
        QCOMPARE(window.JobTypeValue->text(), QString("Kon"));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // No Jobber row is inserted, so JobbID 4711 points to nothing: the job fields stay blank, next
    // expiration shows "-" with its caption disabled, and hours made only of spaces also show "-".
    void historyOfADeletedJob() {
        TestDatabase t;
        const qint64 id = historyRow(t, 4711, "   ");
        THistorikkFrm window(t.data(), id);
        QVERIFY(window.found());
        QCOMPARE(window.JobNameValue->text(), QString());
        QCOMPARE(window.DepartmentValue->text(), QString());
        QCOMPARE(window.JobTypeValue->text(), QString());
        QCOMPARE(window.NextExpirationValue->text(), QString("-"));
        QVERIFY(!window.NextExpirationValue->isEnabled() &&
                !window.NextExpirationCaption->isEnabled());
        QCOMPARE(window.RunningHoursEdit->text(), QString("-"));
    }

    // In an empty table ID 99 matches no row; the read still reports success and only found() is
    // false, so a missing row is not treated as a read error.
    void historyRowGone() {
        TestDatabase t;
        THistorikkFrm window(t.data(), 99);
        QVERIFY(window.readStatus().ok());
        QVERIFY(!window.found());
    }

    // Without a selection, showHistoryEntry stays silent when its last argument is true and
    // otherwise asks for a selection; deleteHistoryEntry always asks for one. With a row, delete
    // first asks a Question: No keeps the row, Yes removes it.
    void historyTabCommands() {
        TestDatabase t;
        const qint64 id = historyRow(t, 1, "");
        MessageBoxRecorder boxes;
        search::showHistoryEntry(nullptr, t.data(), std::nullopt, true);
        QVERIFY(boxes.calls().isEmpty());
        search::showHistoryEntry(nullptr, t.data(), std::nullopt);
        QCOMPARE(boxes.single().text,
                 QString("Please select a history item that you want more information about!"));
        boxes.clear();
        search::deleteHistoryEntry(nullptr, t.data(), std::nullopt);
        QCOMPARE(boxes.single().text, QString("Please select a history entry to delete first!"));

        boxes.clear();
        // The recorder answers the Question with No, so the row count must stay at 1.
        boxes.expectAnswer(QMessageBox::No);
        ui::CommandResult result = search::deleteHistoryEntry(nullptr, t.data(), id);
        QCOMPARE(boxes.single().caption, QString("Question"));
        // Even a declined delete asks for focus back on the list and names History as the affected
        // rows.
        QVERIFY(result.focusList && result.rows == ui::Data::History);
        QCOMPARE(t.value("SELECT count(*) FROM Historikk").toInt(), 1);

        boxes.expectAnswer(QMessageBox::Yes);
        result = search::deleteHistoryEntry(nullptr, t.data(), id);
        QCOMPARE(t.value("SELECT count(*) FROM Historikk").toInt(), 0);
        // After a confirmed delete the result asks the list to drop its selected row rather than
        // reload.
        QCOMPARE(result.select.kind, ui::RowSelection::Kind::RemoveSelectedRow);
        QCOMPARE(result.rows, ui::Data::History);
    }

    // With no input the range runs from 180 days before today to today, and neither main component
    // box has a value.
    void filterStartsWithTheLast180Days() {
        TFilterHistoryFrm dialog;
        QCOMPARE(dialog.FromDateEdit->text(), dates::toText(kToday.addDays(-180)));
        QCOMPARE(dialog.ToDateEdit->text(), dates::toText(kToday));
        QVERIFY(dialog.MainCompFromEdit->text().isEmpty() &&
                dialog.MainCompToEdit->text().isEmpty());
    }

    // Return in "Main component from:" closes the dialog without leaving the box, so "to"
    // stays blank; it selects the one main component, as "View" does.
    void blankToMeansFromByReturnAndByView_data() {
        // One column: true closes the dialog with Return in the from box, false with the View
        // button.
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("Return") << true;
        QTest::newRow("View") << false;
    }
    // Both ways must accept the dialog with "to" left blank, and filter() must give the single
    // range 112 to 112.
    void blankToMeansFromByReturnAndByView() {
        QFETCH(bool, byReturn);
        MessageBoxRecorder boxes;
        TFilterHistoryFrm dialog;
        dialog.show();
        dialog.MainCompFromEdit->setText("112");
        if (byReturn)
            QTest::keyClick(dialog.MainCompFromEdit, Qt::Key_Return);
        else
            dialog.ViewBtn->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.filter().mainComponents.has_value());
        QCOMPARE(dialog.filter().mainComponents->from, 112);
        QCOMPARE(dialog.filter().mainComponents->to, 112);
    }

    // Leaving "from" by Tab copies a valid main component into "to" with no message. A value with
    // a sub component (112.01) instead shows kWrongMainComponentFormat, clears "from" and keeps
    // the focus there, while the "to" copied earlier (112) stays.
    void leavingMainComponentFrom() {
        MessageBoxRecorder boxes;
        // The first check runs before show(), so copying into "to" does not need a visible dialog.
        TFilterHistoryFrm dialog;
        dialog.MainCompFromEdit->setText("112");
        focusOut(dialog.MainCompFromEdit, Qt::TabFocusReason);
        QCOMPARE(dialog.MainCompToEdit->text(), QString("112"));
        QVERIFY(boxes.calls().isEmpty());

        // The dialog is shown before the failing check, whose assertions read focusWidget().
        dialog.show();
        dialog.MainCompFromEdit->setText("112.01");
        focusOut(dialog.MainCompFromEdit, Qt::TabFocusReason);
        QCOMPARE(boxes.single().text, kWrongMainComponentFormat);
        QVERIFY(dialog.MainCompFromEdit->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), dialog.MainCompFromEdit);
        QCOMPARE(dialog.MainCompToEdit->text(), QString("112"));

        // Losing the focus to another window, such as the check's own message box, does
        // not run the check again.
        boxes.clear();
        dialog.MainCompFromEdit->setText("abc");
        focusOut(dialog.MainCompFromEdit, Qt::ActiveWindowFocusReason);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(dialog.MainCompFromEdit->text(), QString("abc"));
    }

    // Each row gives the text for the two date boxes and the two main component boxes, plus the
    // objectName of the box expected to fail. In "bad from date" the main component "x" is also
    // wrong, yet only FromDateEdit is named, so the dates are checked before the main components.
    void viewChecksInOrder_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("mainFrom");
        QTest::addColumn<QString>("mainTo");
        QTest::addColumn<QString>("failedBox"); // empty: accepted
        QTest::newRow("defaults") << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "";
        // Blank "to" takes the value of "from", giving 112 to 112.
        QTest::newRow("blank to is from") << ""
                                          << ""
                                          << "112"
                                          << ""
                                          << "";
        // Month 13 makes the from date unreadable.
        QTest::newRow("bad from date") << "1.13.2026"
                                       << ""
                                       << "x"
                                       << ""
                                       << "FromDateEdit";
        // A single space is typed here and still counts as an empty to date.
        QTest::newRow("empty to date") << ""
                                       << " "
                                       << ""
                                       << ""
                                       << "ToDateEdit";
        QTest::newRow("sub component from") << ""
                                            << ""
                                            << "112.01"
                                            << ""
                                            << "MainCompFromEdit";
        QTest::newRow("sub component to") << ""
                                          << ""
                                          << "112"
                                          << "112.9"
                                          << "MainCompToEdit";
    }

    // On success there must be no message, the dialog is accepted, filter.to is today, and a main
    // component range exists only when mainFrom was given. On failure the dialog stays visible
    // with one Information box, and the named box is cleared and focused.
    void viewChecksInOrder() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, mainFrom);
        QFETCH(QString, mainTo);
        QFETCH(QString, failedBox);
        MessageBoxRecorder boxes;
        TFilterHistoryFrm dialog;
        dialog.show();
        // Empty date columns are not typed at all, so the dialog's default range stays; the main
        // component boxes are always set, even to empty text.
        if (!from.isEmpty())
            dialog.FromDateEdit->setText(from);
        if (!to.isEmpty())
            dialog.ToDateEdit->setText(to);
        dialog.MainCompFromEdit->setText(mainFrom);
        dialog.MainCompToEdit->setText(mainTo);
        dialog.ViewBtn->click();
        if (failedBox.isEmpty()) {
            QVERIFY(boxes.calls().isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const HistoryFilter& filter = dialog.filter();
            QCOMPARE(filter.to, kToday);
            QCOMPARE(filter.mainComponents.has_value(), !mainFrom.isEmpty());
            if (filter.mainComponents) {
                QCOMPARE(filter.mainComponents->from, 112);
                QCOMPARE(filter.mainComponents->to, 112);
            }
            return;
        }
        QVERIFY(dialog.isVisible());
        // The failing box is looked up by objectName, so each failedBox value must match a real
        // child name exactly.
        auto* box = dialog.findChild<QLineEdit*>(failedBox);
        QVERIFY(box);
        QCOMPARE(boxes.single().caption, QString("Information"));
        QVERIFY(box->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), box);
    }
};

QTEST_MAIN(TestHistoryDialogs)
#include "tst_historydialogs.moc"
