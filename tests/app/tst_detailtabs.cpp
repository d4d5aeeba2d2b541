#include "MessageBoxRecorder.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "app/TMainForm.h"
#include "data/Sql.h"
#include "ui/CommandResult.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

// The detail tabs when their reads fail: the user is told, and no tab passes for empty
// or keeps the rows of the component shown before.
class TestDetailTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void aFailedReadIsShownAndEmptiesOnlyItsTab();
    void aRefillReportsItsFailedReads();
    void aClosedConnectionIsOneErrorForAllTabs();
};

// The main window showing component 601.2, which has a row on every tab.
struct TurboShown {
    TurboShown() {
        RegisterBuilder(t).main(601, "Engine").sub("601.2", "601", "Turbo");
        const qint64 job =
            RegisterBuilder(t).calendarJob("601.2", "Filter", "2026-04-01", 6, "Mnds");
        RegisterBuilder(t).history("601.2", {{"JobbID", job}, {"InfoHBleG", "Changed"}});
        RegisterBuilder(t).part("601.2", {{"Navn", "Gasket"}});
        RegisterBuilder(t).specification("601.2", {{"SerieNr", "S-1"}});
        form.BuildTree();
        show();
    }
    void show() {
        form.SelectNodeByNumber("601.2", true);
        form.ShowSelectedComponent();
    }
    TestDatabase t;
    MessageBoxRecorder boxes;
    TMainForm form{t.data(), Settings(t.folder())};
};

void TestDetailTabs::aFailedReadIsShownAndEmptiesOnlyItsTab() {
    TurboShown s;
    QVERIFY(s.boxes.calls().isEmpty());
    QCOMPARE(s.form.SparePartIds().size(), 1);

    QVERIFY(sql::run(s.t.db(), "DROP TABLE ResDeler"));
    s.show();
    const ui::MessageBoxCall box = s.boxes.single();
    QCOMPARE(box.caption, QString("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith("The spare parts could not be read.\n"), qPrintable(box.text));
    QVERIFY2(box.text.contains("ResDeler"), qPrintable(box.text));
    QCOMPARE(s.form.ListView3->topLevelItemCount(), 0);
    QCOMPARE(s.form.JobIds().size(), 1);
    QCOMPARE(s.form.HistoryIds().size(), 1);
    QCOMPARE(s.form.SpecSerial->text(), QString("S-1"));
}

void TestDetailTabs::aRefillReportsItsFailedReads() {
    TurboShown s;
    QVERIFY(sql::run(s.t.db(), "DROP TABLE Historikk"));
    ui::CommandResult result;
    result.refill = {ui::Tab::Jobs, ui::Tab::History};
    s.form.apply(result);
    QVERIFY2(s.boxes.single().text.startsWith("The history could not be read.\n"),
             qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(s.form.ListView2->topLevelItemCount(), 0);
    QCOMPARE(s.form.JobIds().size(), 1);
}

void TestDetailTabs::aClosedConnectionIsOneErrorForAllTabs() {
    TurboShown s;
    QSqlDatabase db = s.t.db();
    db.close();
    s.show();
    const QString text = s.boxes.single().text;
    for (const char* what : {"The specification", "The jobs", "The history", "The spare parts"})
        QVERIFY2(text.contains(QString(what) + " could not be read."), qPrintable(text));
    for (QTreeWidget* list : {s.form.ListView1, s.form.ListView2, s.form.ListView3})
        QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(s.form.SpecSerial->text(), QString());
}

QTEST_MAIN(TestDetailTabs)
#include "tst_detailtabs.moc"
