// The search dialog's control states and messages, and the results window: its rows,
// the sign-out from the list and the reselection after it.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "jobs/TJobInfoFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "search/ExpiredJobs.h"
#include "search/SearchCommands.h"
#include "search/TForfalltFrm.h"
#include "search/TSoekResFrm.h"
#include "ui/KeyedList.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Due dates are compared with this day: 2026-03-01 and 2026-03-15 count as due, 2026-03-16 and
// 2026-04-01 do not.
const QDate kToday(2026, 3, 15);

// A calendar job due `due`; an interval of 0 days keeps it due today after a sign-out.
qint64 calendarJob(TestDatabase& t, const QString& name, const QString& due = "2026-03-01",
                   const QString& department = "M") {
    // Inserts a date-based job (IsDateJob 1) of type Kon for component 601.2, with an interval of
    // 0 "Days", and returns its ID read back by max(ID).
    t.insert("Jobber",
             {"UNDERCOMPN", "CompNr", "HListGTID", "IsDateJob", "JobbType", "Jobbordre",
              "Department", "ForfDato", "IntrvDato", "AarMnd", "GangTForfall", "IntrvGangTimer"},
             {"601.2", "601", "0", 1, "Kon", name, department, due, 0, "Days", 0, 0});
    return t.value("SELECT max(ID) FROM Jobber").toLongLong();
}

// Gathers one column's text from each top-level row in list order; the tests read column 2, which
// holds the Jobbordre name.
QStringList column(QTreeWidget* list, int index) {
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

// Answers the next sign-out dialog: signs the job out, or cancels.
void answerSignOut(bool signOut) {
    // Registers a handler for the next modal window, which must be the sign-out dialog; it clicks
    // Cancel, or fills performer and description and clicks OK.
    onNextModal([signOut](QWidget* modal) {
        auto* dialog = qobject_cast<TNyHistorikkFKomp*>(modal);
        QVERIFY(dialog);
        if (!signOut) {
            dialog->CancelBtn->click();
            return;
        }
        dialog->PerformedBy->setText("Per");
        dialog->Description->setPlainText("Greased");
        dialog->OKBtn->click();
    });
}

// Made-up focus-in event with a chosen reason, so the test can tell arriving from another control
// apart from the window returning to the front.
void focusIn(QWidget* widget, Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusIn, reason);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestSearchDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    // Steps through the filter kinds and checks which controls are enabled, hidden or filled.
    // Index 1 fills the date with today, index 2 offers three departments starting with D, index 3
    // offers job types, and the running hours value kind swaps the date edit for the hours edit.
    void searchDialogControlStates() {
        TestDatabase t;
        TForfalltFrm dialog(t.data());
        dialog.show();
        const QString today = dates::toText(kToday);
        QCOMPARE(dialog.FilterKindBox->currentText(), QString("Todays expired jobs"));
        QVERIFY(!dialog.FilterValueBox->isEnabled() && !dialog.ValueKindBox->isEnabled());
        QVERIFY(!dialog.DateEdit->isHidden() && !dialog.DateEdit->isEnabled());
        QVERIFY(dialog.DateEdit->text().isEmpty());
        QVERIFY(dialog.RunningHoursEdit->isHidden());
        QVERIFY(dialog.DateBtn->isEnabled() && dialog.SearchBtn->isEnabled());

        dialog.FilterKindBox->setCurrentIndex(1); // All job types
        QCOMPARE(dialog.DateEdit->text(), today);
        QVERIFY(dialog.DateEdit->isEnabled() && dialog.ValueKindBox->isEnabled());
        QVERIFY(!dialog.FilterValueBox->isEnabled());
        QVERIFY(dialog.FilterValueBox->currentText().isEmpty());

        dialog.FilterKindBox->setCurrentIndex(2); // Departement
        QVERIFY(dialog.FilterValueBox->isEnabled());
        // The department list has three entries, the first selected.
        QCOMPARE(dialog.FilterValueBox->count(), 3);
        QCOMPARE(dialog.FilterValueBox->currentText(), QString("D"));
        dialog.FilterKindBox->setCurrentIndex(3); // Classjobs
        QCOMPARE(dialog.FilterValueBox->itemText(3), QString("Kon"));
        QCOMPARE(dialog.FilterValueBox->currentText(), QString("Kla"));

        // Entering the kind box from another control clears the date; the window coming
        // back to the front does not.
        focusIn(dialog.FilterKindBox, Qt::ActiveWindowFocusReason);
        QCOMPARE(dialog.DateEdit->text(), today);
        focusIn(dialog.FilterKindBox, Qt::TabFocusReason);
        QVERIFY(dialog.DateEdit->text().isEmpty());

        // Running hours hide the date edit and disable the date button, which only applies to
        // dates.
        dialog.ValueKindBox->setCurrentIndex(1); // Running hours
        QVERIFY(!dialog.RunningHoursEdit->isHidden() && dialog.DateEdit->isHidden());
        QVERIFY(!dialog.DateBtn->isEnabled());
        dialog.RunningHoursEdit->setText("500");
        dialog.FilterKindBox->setCurrentIndex(4); // Certificate jobs: rule V clears the figure
        QVERIFY(dialog.RunningHoursEdit->text().isEmpty());
        QVERIFY(!dialog.FilterValueBox->isEnabled());

        // Back on kind 0, all five value controls must be disabled; QVERIFY2 names any control
        // that is not.
        dialog.FilterKindBox->setCurrentIndex(0); // Todays expired jobs
        for (QWidget* control : std::initializer_list<QWidget*>{
                 dialog.FilterValueBox, dialog.ValueKindBox, dialog.RunningHoursEdit,
                 dialog.DateEdit, dialog.DateBtn})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }

    // Columns are the kind index, whether running hours is the value kind, the text typed into the
    // matching field, the expected message and the field's text afterwards. "no rows" keeps a
    // valid typed date, "bad date" (31.02.2026) puts today back in the field, and the empty and
    // non-numeric cases leave it empty.
    void searchMessagesKeepTheDialogOpen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hours");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fieldAfter");
        const QString today = dates::toText(kToday);
        QTest::newRow("no rows") << 1 << false << today << "No expired jobs found!" << today;
        QTest::newRow("today's kind, no rows") << 0 << false << ""
                                               << "No expired jobs found!"
                                               << "";
        QTest::newRow("bad date") << 1 << false << "31.02.2026" << kWrongExpireDateFormat << today;
        QTest::newRow("empty date") << 2 << false << "" << kEnterHoursOrDate << "";
        QTest::newRow("empty hours") << 1 << true << "" << kEnterHoursOrDate << "";
        QTest::newRow("hours not a number") << 3 << true << "5OO" << kWrongRunningHoursFormat << "";
    }

    // Only a job due 2026-04-01 exists, after kToday, so even a valid search finds nothing. Each
    // row must show exactly one Information box, keep the dialog open without results, and return
    // the focus to the field for every message except the no-rows one.
    void searchMessagesKeepTheDialogOpen() {
        QFETCH(int, kind);
        QFETCH(bool, hours);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, fieldAfter);
        TestDatabase t;
        calendarJob(t, "Due later", "2026-04-01");
        MessageBoxRecorder boxes;
        TForfalltFrm dialog(t.data());
        dialog.show();
        dialog.FilterKindBox->setCurrentIndex(kind);
        dialog.ValueKindBox->setCurrentIndex(hours ? 1 : 0);
        QLineEdit* field = hours ? dialog.RunningHoursEdit : dialog.DateEdit;
        field->setText(typed);
        dialog.SearchBtn->click();
        // Only the dialog's own message: nothing from the database reaches the user.
        const ui::MessageBoxCall box = boxes.single();
        QCOMPARE(box.text, message);
        QCOMPARE(box.caption, QString("Information"));
        QCOMPARE(field->text(), fieldAfter);
        QVERIFY(dialog.isVisible() && !dialog.resultsShown());
        // The no-rows message comes after a valid entry, so the focus is not checked for it.
        if (message != kNoExpiredJobsFound)
            QCOMPARE(dialog.focusWidget(), field);
    }

    // Department M, due on or before today: "Due later" is after kToday and "Deck, due" is in
    // department D, so only "Due today" is listed. The search dialog must already be hidden while
    // the results are open, and closing the results accepts it.
    void searchWithRowsShowsResultsThenCloses() {
        TestDatabase t;
        calendarJob(t, "Due today", "2026-03-15");
        calendarJob(t, "Due later", "2026-04-01");
        calendarJob(t, "Deck, due", "2026-03-01", "D");
        TForfalltFrm dialog(t.data());
        dialog.show();
        dialog.FilterKindBox->setCurrentIndex(2); // Departement, due on or before today
        dialog.FilterValueBox->setCurrentText("M");
        QStringList shown;
        bool searchHidden = false;
        // The handler runs once the results window opens modally; it records whether the search
        // dialog was hidden at that moment and the listed names, then closes the window.
        onNextModal([&](QWidget* modal) {
            auto* results = qobject_cast<TSoekResFrm*>(modal);
            QVERIFY(results);
            searchHidden = !dialog.isVisible();
            shown = column(results->JobsListView, 2);
            results->CloseBtn->click();
        });
        dialog.SearchBtn->click();
        QCOMPARE(shown, QStringList({"Due today"}));
        QVERIFY(searchHidden);
        QVERIFY(dialog.resultsShown());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // With only a job due tomorrow, the command shows a message and reports no change. Once a job
    // due today exists, the results window opens with just that job, and the result reports
    // History and Jobs as changed even though the window was only closed.
    void todaysExpiredJobsCommand() {
        TestDatabase t;
        calendarJob(t, "Due tomorrow", "2026-03-16");
        {
            MessageBoxRecorder boxes;
            const ui::CommandResult result = search::openTodaysExpiredJobs(nullptr, t.data());
            QCOMPARE(boxes.single().text, QString("No expired jobs today!"));
            QVERIFY(!result.changed);
        }
        calendarJob(t, "Due today", "2026-03-15");
        QStringList shown;
        onNextModal([&](QWidget* modal) {
            auto* results = qobject_cast<TSoekResFrm*>(modal);
            QVERIFY(results);
            shown = column(results->JobsListView, 2);
            results->CloseBtn->click();
        });
        const ui::CommandResult result = search::openTodaysExpiredJobs(nullptr, t.data());
        QCOMPARE(shown, QStringList({"Due today"}));
        QCOMPARE(result.changed, ui::Data::History | ui::Data::Jobs);
    }

    void resultsWindowShowsTheRows() {
        TestDatabase t;
        // Component 601 is given an Idag value of 2000, above the running-hours job's 1500 due
        // figure.
        t.insert("Gangtimer", {"CompNr", "Idag"}, {"601", 2000});
        t.insert("Jobber",
                 {"UNDERCOMPN", "HListGTID", "IsDateJob", "JobbType", "Jobbordre", "Department",
                  "GangTForfall"},
                 {"601.1", "601", 0, "Ser", "Overhaul", "E", 1500});
        calendarJob(t, "Grease");
        TSoekResFrm window(t.data());
        window.FillFromQuery(*RunTodaysExpiredQuery(t.db(), kToday));
        // Before show() no row is selected, so both buttons start disabled.
        QVERIFY(!window.SignOutBtn->isEnabled() && !window.MoreInfoBtn->isEnabled());
        QTreeWidget* list = window.JobsListView;
        // Row 0 is the running-hours job, with an empty date column and 1500 in column 5; row 1 is
        // the calendar job, with its due date and 0 in column 5.
        QCOMPARE(list->topLevelItem(0)->text(0), QString("601.1"));
        QCOMPARE(list->topLevelItem(0)->text(4), QString());
        QCOMPARE(list->topLevelItem(0)->text(5), QString("1500"));
        QCOMPARE(list->topLevelItem(1)->text(4), QString("01.03.2026"));
        QCOMPARE(list->topLevelItem(1)->text(5), QString("0"));
        // Sorting is off, so the rows stay in the order the query returned them.
        QVERIFY(!list->isSortingEnabled());

        // Showing the window selects the first row, focuses the list and enables both buttons.
        window.show();
        QCOMPARE(ui::selectedRow(list), 0);
        QCOMPARE(window.focusWidget(), list);
        QVERIFY(window.SignOutBtn->isEnabled() && window.MoreInfoBtn->isEnabled());

        ui::selectRow(list, 1);
        QString shownName;
        onNextModal([&](QWidget* modal) {
            auto* info = qobject_cast<TJobInfoFrm*>(modal);
            QVERIFY(info);
            shownName = info->JobName->toPlainText();
            info->OKBtn->click();
        });
        // More info opens the selected job (row 1, "Grease"); afterwards the selection and the
        // list focus must be unchanged.
        window.MoreInfoBtn->click();
        QCOMPARE(shownName, QString("Grease"));
        QCOMPARE(ui::selectedRow(list), 1);
        QCOMPARE(window.focusWidget(), list);
    }

    // Columns are the jobs created, the selected index, whether the sign-out is confirmed, the
    // names left and the selection afterwards (-1 for none). The selection keeps its index, or
    // moves to the new last row: removing row 2 of 3 selects row 1, and removing the only row
    // selects nothing.
    void signOutFromTheList_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("signOut");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("middle of three") << 3 << 1 << true << QStringList({"Job 0", "Job 2"}) << 1;
        QTest::newRow("last of three") << 3 << 2 << true << QStringList({"Job 0", "Job 1"}) << 1;
        QTest::newRow("first of three") << 3 << 0 << true << QStringList({"Job 1", "Job 2"}) << 0;
        QTest::newRow("only row") << 1 << 0 << true << QStringList() << -1;
        QTest::newRow("cancelled")
            << 3 << 1 << false << QStringList({"Job 0", "Job 1", "Job 2"}) << 1;
    }

    // Builds jobs named "Job 0" onward, due 2026-03-01, 03-02 and 03-03, all before kToday, so
    // every one is listed.
    void signOutFromTheList() {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(bool, signOut);
        QFETCH(QStringList, remaining);
        QFETCH(int, selectedAfter);
        TestDatabase t;
        for (int i = 0; i < rows; ++i)
            calendarJob(t, QString("Job %1").arg(i), QString("2026-03-0%1").arg(i + 1));
        TSoekResFrm window(t.data());
        window.FillFromQuery(*RunTodaysExpiredQuery(t.db(), kToday));
        window.show();
        ui::selectRow(window.JobsListView, selected);

        answerSignOut(signOut);
        window.SignOutBtn->click();

        QCOMPARE(column(window.JobsListView, 2), remaining);
        QCOMPARE(ui::selectedRow(window.JobsListView), selectedAfter);
        // Both buttons are enabled only while a row stays selected.
        QCOMPARE(window.SignOutBtn->isEnabled(), selectedAfter >= 0);
        QCOMPARE(window.MoreInfoBtn->isEnabled(), selectedAfter >= 0);
        // A confirmed sign-out writes one history row whose JobbID is the selected job; cancelling
        // writes none.
        QCOMPARE(t.value("SELECT count(*) FROM Historikk").toInt(), signOut ? 1 : 0);
        if (signOut) {
            QCOMPARE(t.value("SELECT Jobbordre FROM Jobber WHERE ID ="
                             " (SELECT JobbID FROM Historikk)")
                         .toString(),
                     QString("Job %1").arg(selected));
            // Due again today (interval 0 days), yet it stays off the list: the query is
            // not run again.
            QCOMPARE(RunTodaysExpiredQuery(t.db(), kToday)->size(), rows);
        }
    }

    // Both buttons read the job again first: a job deleted since the search leaves the list
    // without a word, a read that fails keeps the row and says why.
    void buttonsReadTheJobAgain_data() {
        // Columns are which button to click, SQL run after the list is filled, the names left, and
        // text the error message must contain (empty means no message). Renaming Jobber makes the
        // re-read fail, so the message must mention Jobber.
        QTest::addColumn<bool>("signOut");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("reason");
        const QString unreadable = "ALTER TABLE Jobber RENAME TO JobberGone";
        for (bool signOut : {true, false}) {
            const char* button = signOut ? "sign out" : "more info";
            QTest::addRow("%s, job deleted", button)
                << signOut << "DELETE FROM Jobber WHERE Jobbordre = 'Job 0'"
                << QStringList({"Job 1"}) << QString();
            QTest::addRow("%s, read fails", button)
                << signOut << unreadable << QStringList({"Job 0", "Job 1"}) << "Jobber";
        }
    }

    // The list is filled before the change runs, so it still shows both jobs when the button
    // re-reads the selected row 0 ("Job 0").
    void buttonsReadTheJobAgain() {
        QFETCH(bool, signOut);
        QFETCH(QString, change);
        QFETCH(QStringList, remaining);
        QFETCH(QString, reason);
        TestDatabase t;
        calendarJob(t, "Job 0", "2026-03-01");
        calendarJob(t, "Job 1", "2026-03-02");
        TSoekResFrm window(t.data());
        window.FillFromQuery(*RunTodaysExpiredQuery(t.db(), kToday));
        window.show();
        ui::selectRow(window.JobsListView, 0);
        QVERIFY(sql::run(t.db(), change));

        MessageBoxRecorder boxes;
        (signOut ? window.SignOutBtn : window.MoreInfoBtn)->click();

        QCOMPARE(column(window.JobsListView, 2), remaining);
        if (reason.isEmpty()) {
            QVERIFY(boxes.calls().isEmpty());
        } else {
            const QString text = boxes.single().text;
            // The message starts with a fixed line, then gives the failure, which must mention the
            // renamed table.
            QVERIFY2(text.startsWith("The job could not be read.\n") && text.contains(reason),
                     qPrintable(text));
        }
    }
};

QTEST_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
