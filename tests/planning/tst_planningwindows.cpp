// What the crew sees of the plans: estimates and tints in the Jobs tab and the results
// window, "View jobs due soon" with sign-out, a counter's history, and a bad setting named
// in the status bar.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "PlanRegister.h"
#include "RegisterBuilder.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "data/Dates.h"
#include "data/Settings.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "runhours/ReadingChart.h"
#include "runhours/TCounterHistoryFrm.h"
#include "runhours/TGangTHovedListe.h"
#include "search/PlanTint.h"
#include "search/SearchCommands.h"
#include "search/TSoekResFrm.h"
#include "ui/KeyedList.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

using planning::DueStatus;

namespace {

// The text in one column of every top-level row, in list order.
QStringList column(const QTreeWidget* list, int index) {
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

QStringList headerTexts(const QTreeWidget* list) {
    QStringList texts;
    for (int index = 0; index < list->columnCount(); ++index)
        texts << list->headerItem()->text(index);
    return texts;
}

// The first top-level row whose text in nameColumn equals name, or null when no row matches.
const QTreeWidgetItem* rowNamed(const QTreeWidget* list, int nameColumn, const QString& name) {
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(nameColumn) == name)
            return list->topLevelItem(row);
    return nullptr;
}

// The colour the list paints behind a cell, read from the list as drawn: near the cell's
// right edge, where short texts leave the background bare.
QColor paintedBehind(QTreeWidget* list, const QTreeWidgetItem* row, int column) {
    // Grabs the viewport as it is painted now, so the result shows the drawn pixels, not the brush
    // set on the item. The x position sits 2 pixels inside the cell's right edge, past where short
    // texts end.
    const QModelIndex index = list->indexFromItem(row, column);
    const QRect cell = list->visualRect(index);
    const QImage drawn = list->viewport()->grab().toImage();
    return drawn.pixelColor(cell.right() - 2, cell.center().y());
}

// The colour on the top edge of a cell as drawn.
QColor paintedAtTop(QTreeWidget* list, const QTreeWidgetItem* row, int column) {
    const QRect cell = list->visualRect(list->indexFromItem(row, column));
    // The top edge of the cell is where the selection frame is drawn, while the middle of the cell
    // shows the tint.
    return list->viewport()->grab().toImage().pixelColor(cell.center().x(), cell.top());
}

// The hover text a cell answers with, as a user resting the pointer on it gets it.
QString hoverText(QTreeWidget* list, const QTreeWidgetItem* row, int column) {
    // Waits for any earlier hover text to close first; otherwise a text still showing from another
    // cell would be read as this cell's answer.
    QToolTip::hideText(); // hides after a short delay
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("the last hover text stayed");
    const QPoint at = list->visualRect(list->indexFromItem(row, column)).center();
    // A ToolTip help event at the cell's centre, sent straight to the viewport, as a resting
    // pointer would produce.
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// WCAG contrast of two colours.
double contrast(const QColor& a, const QColor& b) {
    // Linearises each sRGB channel and weights them into a relative luminance. Adding 0.05 to both
    // sides bounds the ratio, so black on white gives 1.05 / 0.05 = 21.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// Registers a handler for the next modal dialog; it expects the sign-out dialog, fills in who did
// the job and what was done, and presses OK. It must be called before the click that opens the
// dialog.
void answerSignOut() {
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TNyHistorikkFKomp*>(modal);
        QVERIFY(dialog);
        dialog->PerformedBy->setText("Per");
        dialog->Description->setPlainText("Done");
        dialog->OKBtn->click();
    });
}

} // namespace

class TestPlanningWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kPlanToday); }
    // signedOutRowKeepsItsTint moves today, so every test starts again from kPlanToday.
    void cleanup() { dates::setToday(kPlanToday); }

    void jobsTabShowsEstimatesAndTints() {
        PlanRegister reg;
        const Settings settings(reg.t.folder());
        TMainForm window(reg.t.data(), settings);
        // Records message boxes for the rest of the test, so a failed read of the plans shows up
        // as a recorded box.
        MessageBoxRecorder boxes; // a failed read would show one
        window.SelectNodeByNumber("601.1", true);
        window.ShowSelectedComponent();
        const QTreeWidget* list = jobsOf(&window);
        QCOMPARE(list->headerItem()->text(6), QString("Estimated"));
        const QPalette palette = list->palette();
        const QList<std::tuple<const char*, QString, DueStatus>> expected = {
            {"A", "", DueStatus::Overdue},
            {"B", "", DueStatus::DueSoon},
            {"C", "", DueStatus::NotDue},
            {"D", "\u2248 15.03.2026", DueStatus::Overdue},
            {"E", "\u2248 29.03.2026", DueStatus::DueSoon},
            {"F", "\u2248 31.03.2026", DueStatus::NotDue},
        };
        // The window is shown and exposed so the list is really painted before its pixels are
        // grabbed.
        window.resize(1400, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Switches to whichever tab page holds the jobs list, so the list is visible and grab
        // captures its painted rows.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(jobsOf(&window)))
                    tabs->setCurrentIndex(page);
        // With no row selected, the selection colour cannot cover the tint being measured.
        jobsOf(&window)->clearSelection();
        for (const auto& [name, estimated, status] : expected) {
            const QTreeWidgetItem* row = rowNamed(list, 1, name);
            QVERIFY2(row, name);
            QCOMPARE(row->text(6), estimated);
            QCOMPARE(search::shownStatus(row), status);
            // Column 0 and column 3 must both show the tint and answer with the same hover text,
            // so the whole row is marked, not one cell.
            for (int c : {0, 3}) {
                if (status == DueStatus::NotDue) {
                    QCOMPARE(paintedBehind(jobsOf(&window), row, c), palette.color(QPalette::Base));
                    QCOMPARE(hoverText(jobsOf(&window), row, c), QString());
                } else {
                    QCOMPARE(paintedBehind(jobsOf(&window), row, c),
                             search::tintOf(status, palette));
                    QCOMPARE(hoverText(jobsOf(&window), row, c), planning::statusText(status));
                }
            }
        }
        // Another component: a job without a rate says so, a job without a counter too.
        window.SelectNodeByNumber("601", false);
        window.ShowSelectedComponent();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(boxes.calls().isEmpty());
    }

    // A calendar job signed out three days before it falls due again, on 17.12.2026 with
    // DueSoonDays=14: the Jobs tab keeps the row selected, and the row still shows it is
    // due soon, framed in the selection colour.
    void signedOutRowKeepsItsTint() {
        // The calendar job falls due today, with an interval of 3 Days and DueSoonDays=14. Signing
        // it out moves it to 20.12.2026, three days on, which is still inside the 14-day window
        // and so due soon.
        const QDate today(2026, 12, 17);
        dates::setToday(today);
        TestDatabase t;
        RegisterBuilder(t).main(601, "Main engine").sub("601.1", "601", "Fuel pump");
        const qint64 job =
            RegisterBuilder(t).calendarJob("601.1", "Filter", dates::toIso(today), 3, "Days");
        QFile ini(t.folder() + "/Quorvel.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nDueSoonDays=14\n");
        ini.close();
        const Settings settings(t.folder());
        TMainForm window(t.data(), settings);
        window.resize(1400, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SelectNodeByNumber("601.1", true);
        window.ShowSelectedComponent();
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(jobsOf(&window)))
                    tabs->setCurrentIndex(page);
        // The first row is selected before sign-out; the test checks that the selection is kept
        // after the list refreshes.
        QVERIFY(ui::selectRow(jobsOf(&window), 0));
        answerSignOut();
        child<QPushButton>(&window, "btnSignOut")->click();

        QCOMPARE(t.value("SELECT ForfDato FROM Jobber WHERE ID = ?", {job}).toString(),
                 QString("2026-12-20"));
        const QTreeWidgetItem* row = jobsOf(&window)->topLevelItem(0);
        QVERIFY(row);
        QCOMPARE(row->text(2), QString("20.12.2026"));
        QCOMPARE(ui::selectedRow(jobsOf(&window)), 0);
        QCOMPARE(search::shownStatus(row), DueStatus::DueSoon);
        const QPalette palette = jobsOf(&window)->palette();
        for (int c : {0, 2}) {
            QCOMPARE(paintedBehind(jobsOf(&window), row, c),
                     search::tintOf(DueStatus::DueSoon, palette));
            // The selected row keeps the due-soon tint in its background, while its top edge is
            // drawn in the active Highlight colour.
            QCOMPARE(paintedAtTop(jobsOf(&window), row, c),
                     palette.color(QPalette::Active, QPalette::Highlight));
        }
    }

    // Each palette needs an overdue tint and a due-soon tint that differ, both reach a contrast of
    // at least 4.5 against the palette's text colour, and NotDue gives an invalid colour, meaning
    // no tint at all.
    void tintsReadableInLightAndDarkPalettes() {
        QPalette light;
        light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        light.setColor(QPalette::Text, Qt::black);
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        for (const QPalette& palette : {light, dark}) {
            const QColor overdue = search::tintOf(DueStatus::Overdue, palette);
            const QColor soon = search::tintOf(DueStatus::DueSoon, palette);
            QVERIFY(!search::tintOf(DueStatus::NotDue, palette).isValid());
            QVERIFY(overdue != soon);
            QVERIFY(contrast(overdue, palette.color(QPalette::Text)) >= 4.5);
            QVERIFY(contrast(soon, palette.color(QPalette::Text)) >= 4.5);
            QVERIFY(overdue.hue() < 15 || overdue.hue() > 345); // red
            QVERIFY(soon.hue() >= 30 && soon.hue() <= 50);      // amber
        }
    }

    void dueSoonCommandListsSoonestFirst() {
        PlanRegister reg;
        const Settings settings(reg.t.folder());
        TMainForm window(reg.t.data(), settings);
        QAction* dueSoon = action(&window, "actJobsDueSoon");
        QVERIFY(dueSoon->isEnabled());
        QCOMPARE(dueSoon->text(), QString("View jobs due soon"));
        QCOMPARE(dueSoon->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        QMenu* show = nullptr;
        for (QAction* menu : window.menuBar()->actions())
            if (menu->text() == "Show")
                show = menu->menu();
        QVERIFY(show);
        const QList<QAction*> items = show->actions();
        // The new command sits directly after the expired-jobs command in the Show menu.
        QCOMPARE(items.indexOf(dueSoon),
                 items.indexOf(action(&window, "actTodaysExpiredJobs")) + 1);

        QString caption, label;
        QStringList names, estimates, headers;
        // The results window is modal, so everything is read inside the handler registered before
        // trigger, and the handler closes the window to let trigger return.
        onNextModal([&](QWidget* modal) {
            auto* results = qobject_cast<TSoekResFrm*>(modal);
            QVERIFY(results);
            caption = results->windowTitle();
            label = results->JobsGroup->title();
            headers = headerTexts(results->JobsListView);
            names = column(results->JobsListView, 2);
            estimates = column(results->JobsListView, 6);
            results->CloseBtn->click();
        });
        dueSoon->trigger();
        QCOMPARE(caption, QString("Searchresult window"));
        QCOMPARE(label, QString("Jobs due soon:"));
        QCOMPARE(headers, (QStringList{"Comp. nr.", "Type", "Job name", "Dep.", "Due date",
                                       "Due hours", "Estimated"}));
        // A is overdue since 10.03 and D is estimated for 15.03, so both come first; then K on
        // 17.03; then B and E, both on 29.03, with B, due by date, first; G has no rate and comes
        // last.
        QCOMPARE(names, (QStringList{"A", "D", "K", "B", "E", "G"}));
        QCOMPARE(estimates, (QStringList{"", "\u2248 15.03.2026", "\u2248 17.03.2026", "",
                                         "\u2248 29.03.2026", "no rate"}));

        TestDatabase empty;
        MessageBoxRecorder boxes;
        // With no jobs due, a message box is shown instead of a results window.
        search::openJobsDueSoon(nullptr, empty.data());
        QCOMPARE(boxes.single().text, QString("No jobs due soon!"));
    }

    // Signed out from the due-soon list as from the expired list: the row goes, the job
    // moves on.
    void signOutFromDueSoonList() {
        PlanRegister reg;
        TSoekResFrm results(reg.t.data());
        results.FillFromPlans(
            *planning::jobsDueSoon(reg.t.db(), kPlanToday, reg.t.data().planSettings()));
        results.show();
        QCOMPARE(ui::selectedRow(results.JobsListView), 0);
        answerSignOut();
        results.SignOutBtn->click();
        // Job A's row is gone after sign-out, and the selection moves to the next row, D, which is
        // now first.
        QCOMPARE(column(results.JobsListView, 2), (QStringList{"D", "K", "B", "E", "G"}));
        QCOMPARE(ui::selectedRow(results.JobsListView), 0);
        // A was overdue (due 10.03) with an interval of 1 month. Its new due date is 15.04.2026,
        // one month from today and not from the old due date.
        QCOMPARE(
            reg.t.value("SELECT ForfDato FROM Jobber WHERE ID = ?", {reg.ids.value("date overdue")})
                .toString(),
            QString("2026-04-15"));
        QCOMPARE(reg.t
                     .value("SELECT count(*) FROM Historikk WHERE JobbID = ?",
                            {reg.ids.value("date overdue")})
                     .toInt(),
                 1);
    }

    // The expired list keeps its caption and rows and gains the estimates and tints.
    void expiredListShowsPlans() {
        PlanRegister reg;
        QString label;
        QStringList names, estimates, tips, headers;
        onNextModal([&](QWidget* modal) {
            auto* results = qobject_cast<TSoekResFrm*>(modal);
            QVERIFY(results);
            label = results->JobsGroup->title();
            headers = headerTexts(results->JobsListView);
            names = column(results->JobsListView, 2);
            estimates = column(results->JobsListView, 6);
            for (int row = 0; row < results->JobsListView->topLevelItemCount(); ++row)
                tips << planning::statusText(
                    search::shownStatus(results->JobsListView->topLevelItem(row)));
            results->CloseBtn->click();
        });
        search::openTodaysExpiredJobs(nullptr, reg.t.data());
        QCOMPARE(label, QString("Expired jobs:"));
        QCOMPARE(headers, (QStringList{"Comp. nr.", "Type", "Job name", "Dep.", "Date expired",
                                       "R.H. Expired", "Estimated"}));
        // Only overdue jobs are listed, D first and then A; the estimate column adds D's estimate
        // and leaves A's empty.
        QCOMPARE(names, (QStringList{"D", "A"}));
        QCOMPARE(estimates, (QStringList{"\u2248 15.03.2026", ""}));
        QCOMPARE(tips, (QStringList{"Overdue", "Overdue"}));
    }

    void counterHistory() {
        PlanRegister reg;
        MessageBoxRecorder boxes;
        TGangTHovedListe list(reg.t.data());
        // Pressing History with no counter selected shows a message and opens no window.
        QTest::mouseClick(list.HistoryBtn, Qt::LeftButton);
        QCOMPARE(boxes.single().text, QString("No items selected in the list!"));

        const auto found = list.RHListView->findItems("601", Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        list.RHListView->setCurrentItem(found.first());
        QStringList dates, hours;
        QString heading, title;
        onNextModal([&](QWidget* modal) {
            auto* history = qobject_cast<TCounterHistoryFrm*>(modal);
            QVERIFY(history);
            title = history->windowTitle();
            dates = column(history->LogListView, 0);
            hours = column(history->LogListView, 1);
            heading = history->Chart->heading();
            QVERIFY(!history->Chart->grab().isNull());
            history->CloseBtn->click();
        });
        QTest::mouseClick(list.HistoryBtn, Qt::LeftButton);
        QVERIFY(title.contains("601"));
        // 13.02.2026 is 30 days before kPlanToday. 1000 to 1300 over those 30 days gives the 10.0
        // hours per day in the heading.
        QCOMPARE(dates, (QStringList{"13.02.2026", "15.03.2026"}));
        QCOMPARE(hours, (QStringList{"1000", "1300"}));
        QCOMPARE(heading, QString("Average: 10.0 hours per day over the last 90 days"));

        // One reading: no rate, and the chart says so.
        const auto single = list.RHListView->findItems("602", Qt::MatchExactly, 0);
        // Counter 602 has a single reading, so the chart heading has no rate to show.
        list.RHListView->setCurrentItem(single.first());
        onNextModal([&](QWidget* modal) {
            auto* history = qobject_cast<TCounterHistoryFrm*>(modal);
            QVERIFY(history);
            heading = history->Chart->heading();
            history->show();
            // The longer heading fits on its line as shown.
            QVERIFY(history->Chart->width() - 12 >=
                    history->Chart->fontMetrics().horizontalAdvance(heading));
            history->CloseBtn->click();
        });
        QTest::mouseClick(list.HistoryBtn, Qt::LeftButton);
        QVERIFY(heading.startsWith("Average: no rate"));
    }

    // A mistyped reading (245100 for 24510) makes the next true one look lower and
    // restart the log; marked as a mistake it stays listed but counts for nothing.
    void mistakeMarkedInHistory() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        RegisterBuilder(t).counter("603", 24600);
        // 24000 on day -20, the mistyped 245100 on day -10, and the true 24600 today. 24600 is
        // lower than 245100, so the log restarts today with one reading and no rate.
        for (const auto& [hours, when] :
             {std::pair{24000, -20}, std::pair{245100, -10}, std::pair{24600, 0}})
            t.insert("GangtimerLogg", {"CompNr", "Idag", "Dato"},
                     {"603", hours, dates::toIso(kPlanToday.addDays(when))});
        TCounterHistoryFrm history(t.data(), "603");
        QCOMPARE(history.Chart->heading(),
                 QString("Average: no rate (the lower reading of 15.03.2026 restarted the log, "
                         "and no later day has a reading)"));
        // The mistake button stays disabled until a reading is selected.
        QVERIFY(!history.MistakeBtn->isEnabled());

        ui::selectRow(history.LogListView, 1);
        QCOMPARE(history.MistakeBtn->text(), QString("Mark as mistake"));
        // Marked as a mistake, 245100 is skipped: 24000 to 24600 over 20 days gives 30.0 a day.
        // The reading is still listed, but the chart keeps only the other two, and Feil is stored
        // as 1 for that row alone.
        history.MistakeBtn->click();
        QCOMPARE(column(history.LogListView, 1), (QStringList{"24000", "245100", "24600"}));
        QCOMPARE(column(history.LogListView, 3), (QStringList{"", "Yes", ""}));
        QCOMPARE(ui::selectedRow(history.LogListView), 1);
        QCOMPARE(history.MistakeBtn->text(), QString("Not a mistake"));
        QCOMPARE(history.Chart->heading(),
                 QString("Average: 30.0 hours per day over the last 90 days"));
        QCOMPARE(history.Chart->readings().size(), 2);
        QCOMPARE(t.value("SELECT group_concat(Feil, ' ') FROM"
                         " (SELECT Feil FROM GangtimerLogg WHERE CompNr = '603' ORDER BY Id)")
                     .toString(),
                 QString("0 1 0"));

        // Taken back: the log restarts again.
        history.MistakeBtn->click();
        QCOMPARE(column(history.LogListView, 3), (QStringList{"", "", ""}));
        QVERIFY(history.Chart->heading().startsWith("Average: no rate (the lower reading"));
        QCOMPARE(history.Chart->readings().size(), 3);
        QVERIFY(boxes.calls().isEmpty());
    }

    // RateDays cannot be read and falls back to its default of 90, while the valid DueSoonDays=7
    // is used and is not named in the status bar.
    void badSettingNamedInStatusBar() {
        TestDatabase t;
        QFile ini(t.folder() + "/Quorvel.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nRateDays=three months\nDueSoonDays=7\n");
        ini.close();
        const Settings settings(t.folder());
        TMainForm window(t.data(), settings);
        QVERIFY(child<QLabel>(&window, "StatusPanel1")->text().contains("RateDays"));
        QVERIFY(!child<QLabel>(&window, "StatusPanel1")->text().contains("DueSoonDays"));
        // What start-up says next comes after it, not in its place.
        window.showNotice("The layout was brought up to date.");
        QVERIFY(child<QLabel>(&window, "StatusPanel1")->text().contains("RateDays"));
        QVERIFY(child<QLabel>(&window, "StatusPanel1")
                    ->text()
                    .endsWith("The layout was brought up to date."));
        // The window hands what it read to the plans of this register.
        QCOMPARE(t.data().planSettings().rateDays, 90);
        QCOMPARE(t.data().planSettings().dueSoonDays, 7);
    }
};

QTEST_MAIN(TestPlanningWindows)
#include "tst_planningwindows.moc"
