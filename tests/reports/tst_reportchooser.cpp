// The report chooser and the job-orders filter dialog: what the user sees when there is
// nothing to print, the checks of the filter, and the chooser coming back after a report.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "reports/TJobbRprtFilterFrm.h"
#include "reports/TRapporterFrm.h"
#include "search/TFilterHistoryFrm.h"
#include "ui/ProgressWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Position of `entry` in reportCatalogue(), or -1 when it is absent; showReport uses it as the
// list row, so it relies on the chooser listing the catalogue in that order.
int rowOf(const QString& entry) {
    for (std::size_t i = 0; i < reportCatalogue().size(); ++i)
        if (reportCatalogue()[i].entry == entry)
            return int(i);
    return -1;
}

// Acts on the first modal window that `wanted` accepts, looking again while others are up.
void whenModal(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> action,
               int triesLeft = 200) {
    // Inspects the next modal window; one that is not wanted re-arms the search after 20 ms, so
    // the default 200 tries give up after roughly 4 seconds of retries.
    onNextModal([=](QWidget* modal) {
        if (wanted(modal)) {
            action(modal);
            return;
        }
        // When the tries run out nothing happens, so a caller such as showReport just sees its
        // flag still false.
        if (triesLeft > 0)
            QTimer::singleShot(20, [=] { whenModal(wanted, action, triesLeft - 1); });
    });
}

// Waits for the chooser itself to be modal again, records that, and presses Close, which ends the
// exec() that showReport is blocked in.
void closeWhenBack(TRapporterFrm& chooser, bool& cameBack) {
    whenModal([&chooser](QWidget* modal) { return modal == &chooser; },
              [&chooser, &cameBack](QWidget*) {
                  cameBack = true;
                  chooser.CloseBtn->click();
              });
}

// Chooses `entry`, presses "Show..", lets `during` act on the next modal window (a filter
// dialog or the preview) and closes the chooser when it is back. Returns whether the
// chooser came back.
bool showReport(TRapporterFrm& chooser, const QString& entry,
                std::function<void(QWidget*)> during = {}) {
    // Set only from inside the callbacks; the references they capture stay valid because exec()
    // below does not return until the chooser is closed.
    bool cameBack = false;
    // Armed before exec() so it runs once the chooser's modal loop has started.
    onNextModal([&](QWidget* modal) {
        if (modal != &chooser)
            qFatal("the chooser is not up");
        // An empty entry leaves the list without a selection, which
        // showWithoutSelectionShowsNothing relies on.
        if (!entry.isEmpty())
            chooser.ReportList->setCurrentRow(rowOf(entry));
        chooser.ShowBtn->click(); // hides the chooser, which ends its loop
        // With `during`, the filter dialog or preview is waited for first, and the chooser's
        // return is awaited only after `during` has acted; otherwise its return is awaited at
        // once.
        if (during)
            whenModal([&chooser](QWidget* modal) { return modal != &chooser; },
                      [&, during](QWidget* next) {
                          during(next);
                          closeWhenBack(chooser, cameBack);
                      });
        else
            closeWhenBack(chooser, cameBack);
    });
    // Blocks in the chooser's loop; all further driving happens in the callbacks armed above.
    chooser.exec();
    return cameBack;
}

} // namespace

// Each slot builds its own database and recorder, so no state carries over between slots;
// filterChecks runs once per row of filterChecks_data.
class TestReportChooser : public QObject {
    Q_OBJECT

private slots:
    // Pins the environment's today; the filter tests expect 15.03.2026 as the expire date the
    // filter starts with.
    void initTestCase() { pinTestEnvironment(); }

    void entriesInOrder() {
        TestDatabase t;
        TRapporterFrm chooser(t.data());
        QStringList entries;
        for (int i = 0; i < chooser.ReportList->count(); ++i)
            entries << chooser.ReportList->item(i)->text();
        QCOMPARE(entries,
                 QStringList({"Component List", "Joborders", "Certificates", "Supplier list",
                              "Spare parts", "Running hour mainlist", "Completed jobs (history)"}));
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Show reports"));
    }

    void showWithoutSelectionShowsNothing() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        // With nothing selected, Show still hides the chooser and it comes back without any report
        // or message.
        QVERIFY(showReport(chooser, QString()));
        QVERIFY(boxes.calls().isEmpty());
    }

    void emptyReportShowsItsMessage() {
        TestDatabase t;
        // The one sub-component belongs to 601, not to 112, so the certificates report still finds
        // nothing and shows its message.
        t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"601", "601.1", "Pump"});
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        QVERIFY(showReport(chooser, "Certificates"));
        const ui::MessageBoxCall box = boxes.single();
        QCOMPARE(box.caption, QStringLiteral("Information"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, QStringLiteral("There are no certificates (component 112) added yet!"));
    }

    void reportOpensPreviewAndChooserReturns() {
        TestDatabase t;
        t.insert("Leverandoer", {"NAVN"}, {"Acme Marine"});
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        bool previewed = false;
        QVERIFY(showReport(chooser, "Supplier list", [&](QWidget* modal) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
            // The preview must open maximized and carry a PDF export action; closing it lets the
            // chooser come back.
            previewed = preview && preview->windowState().testFlag(Qt::WindowMaximized) &&
                        preview->findChild<QAction*>("ExportPdfAction");
            modal->close();
        }));
        QVERIFY(previewed);
        QVERIFY(boxes.calls().isEmpty());
    }

    void jobOrdersFilterCancelShowsNothing() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        QVERIFY(showReport(chooser, "Joborders", [](QWidget* modal) {
            // Cancelling the filter dialog prints nothing and raises no message, but the chooser
            // still returns.
            child<QPushButton>(modal, "CancelBtn")->click();
        }));
        QVERIFY(boxes.calls().isEmpty());
    }

    void jobOrdersWithNoJobsDue() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        QVERIFY(showReport(chooser, "Joborders", [](QWidget* modal) {
            // The expire date starts as today in dd.MM.yyyy; an empty register has no jobs due by
            // then, so OK ends in the message.
            QCOMPARE(child<QLineEdit>(modal, "ExpireDateEdit")->text(), QString("15.03.2026"));
            child<QPushButton>(modal, "OKBtn")->click();
        }));
        QCOMPARE(boxes.single().text, QStringLiteral("No expired jobs found!"));
    }

    void historyWithNothingCompleted() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        TRapporterFrm chooser(t.data());
        QVERIFY(showReport(chooser, "Completed jobs (history)", [](QWidget* modal) {
            auto* filter = qobject_cast<TFilterHistoryFrm*>(modal);
            filter->FromDateEdit->setText("01.03.2026");
            filter->ToDateEdit->setText("15.03.2026");
            filter->ViewBtn->click();
        }));
        QCOMPARE(boxes.single().text,
                 QStringLiteral("There where no jobs with those search criteria that had been "
                                "completed between \"01.03.2026\" and 15.03.2026\" Insert a "
                                "different filter and try again."));
    }

    // While a report is prepared or drawn the events are pumped, yet a shortcut or key
    // for another window does nothing until the work is done.
    void workTakesNoInputMeanwhile() {
        // A plain window with a Ctrl+R action and a focused text field gives the input something
        // to act on.
        QMainWindow window;
        auto* field = new QLineEdit(&window);
        window.setCentralWidget(field);
        auto* restore = new QAction(QStringLiteral("Restore"), &window);
        restore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
        window.addAction(restore);
        int restores = 0;
        connect(restore, &QAction::triggered, [&restores] { ++restores; });
        window.show();
        window.activateWindow();
        // Qt shortcuts only fire in an active window, so without this wait the zero restores below
        // would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        const auto useTheWindow = [&] {
            QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("ab"));
        };
        bool sentDuringWork = false;
        {
            ui::ProgressWindow progress(&window, QStringLiteral("Preparing the report ..."),
                                        {QStringLiteral("Reports")});
            // A zero-delay timer fires only once events are pumped, which here happens inside
            // callback(), so the input is sent while the progress window is up.
            QTimer::singleShot(0, &window, [&] {
                useTheWindow();
                sentDuringWork = true;
            });
            progress.callback()(1, 10, {}); // the work pumps events here
        }
        // Shows the input really was sent during the work, so the zero counts below come from the
        // blocked input and not from a timer that never fired.
        QVERIFY(sentDuringWork);
        QCOMPARE(restores, 0);
        QCOMPARE(field->text(), QString());
        // Once the work is done, the same input acts.
        useTheWindow();
        QCOMPARE(restores, 1);
        QCOMPARE(field->text(), QStringLiteral("ab"));
    }

    // Rows: an impossible date, hours that are not a whole number, and both wrong at once, where
    // only the date is reported and emptied because it is checked first.
    void filterChecks_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("emptied");
        QTest::newRow("bad date") << "31.02.2026"
                                  << ""
                                  << "The expire date that you have entered "
                                     "is reported to be the wrong format! Please type a valid date "
                                     "(e.g dd.mm.yyyy) in this field!"
                                  << "ExpireDateEdit";
        QTest::newRow("bad hours") << "15.03.2026"
                                   << "12.5"
                                   << "The number that you have "
                                      "entered is reported to be the wrong format! Please type a "
                                      "valid number in this field!"
                                   << "RunningHoursEdit";
        QTest::newRow("date first")
            << ""
            << "x"
            << "The expire date that you have entered "
               "is reported to be the wrong format! Please type a valid date "
               "(e.g dd.mm.yyyy) in this field!"
            << "ExpireDateEdit";
    }
    // Each refused OK must raise exactly one message box, keep the dialog open and empty the field
    // at fault.
    void filterChecks() {
        QFETCH(QString, date);
        QFETCH(QString, hours);
        QFETCH(QString, message);
        QFETCH(QString, emptied);
        MessageBoxRecorder boxes;
        TJobbRprtFilterFrm dialog;
        // Shown so that isVisible() can tell whether OK closed the dialog.
        dialog.show();
        dialog.ExpireDateEdit->setText(date);
        dialog.RunningHoursEdit->setText(hours);
        dialog.OKBtn->click();
        QCOMPARE(boxes.single().text, message);
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QLineEdit>(&dialog, qPrintable(emptied))->text().isEmpty());
    }

    void filterAccepts() {
        TJobbRprtFilterFrm dialog;
        dialog.show();
        // The surrounding spaces are accepted and trimmed; the untouched date field keeps today's
        // date, which becomes dueBy.
        dialog.RunningHoursEdit->setText(" 5000 ");
        dialog.OKBtn->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.filter().dueBy, QDate(2026, 3, 15));
        QCOMPARE(dialog.filter().hoursBy, std::optional<int>(5000));
    }
};

QTEST_MAIN(TestReportChooser)
#include "tst_reportchooser.moc"
