// The reading log: written by every path that stores a reading, started by the layout
// step on older databases, and kept when its counter goes.
#include "MessageBoxRecorder.h"
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/Journal.h"
#include "data/LegacyImport.h"
#include "data/Schema.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"
#include "data/TUpdateDBForm.h"
#include "runhours/CounterStore.h"
#include "runhours/TGangTHovedListe.h"
#include "runhours/TNyeGTimerPHListeFrm.h"
#include "runhours/TRunningHourFinder.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

const QDate kToday(2026, 3, 15);

// "CompNr:Idag@Dato" for every log row in the order written.
QString logOf(const QSqlDatabase& db) {
    return scalarOf(db, "SELECT group_concat(CompNr || ':' || Idag || '@' || Dato, ' ')"
                        " FROM (SELECT * FROM GangtimerLogg ORDER BY Id)")
        .toString();
}

int unenteredRows(const QSqlDatabase& db) {
    return countOf(db, "SELECT count(*) FROM GangtimerLogg WHERE Registrert IS NULL"
                       " OR Registrert NOT GLOB '[0-9][0-9][0-9][0-9]-*'");
}

} // namespace

class TestReadingLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    void counterStoreLogsEveryReading() {
        TestDatabase t;
        QVERIFY(counters::add(t.db(), " 601 ", 1000));
        const QString id = t.value("SELECT Id FROM Gangtimer WHERE CompNr = '601'").toString();
        dates::setToday(kToday.addDays(3));
        QVERIFY(counters::updateReading(t.db(), id, 1100));
        QVERIFY(counters::updateReading(t.db(), id, 900)); // a lower reading is a reading too
        dates::setToday(kToday);
        QCOMPARE(logOf(t.db()), QString("601:1000@2026-03-15 601:1100@2026-03-18"
                                        " 601:900@2026-03-18"));
        QCOMPARE(unenteredRows(t.db()), 0);

        // A reading for a counter that is gone writes nothing.
        QVERIFY(!counters::updateReading(t.db(), "999", 5));
        QCOMPARE(t.value("SELECT count(*) FROM GangtimerLogg").toInt(), 3);

        // Deleting the counter keeps its log.
        QVERIFY(counters::remove(t.db(), id));
        QCOMPARE(t.value("SELECT count(*) FROM Gangtimer").toInt(), 0);
        QCOMPARE(t.value("SELECT count(*) FROM GangtimerLogg").toInt(), 3);
    }

    // The running hour list's Add.. and the update dialog's OK, as the crew uses them.
    void windowsLogTheirReadings() {
        TestDatabase t;
        MessageBoxRecorder boxes;
        RegisterBuilder(t).main(601, "Main engine");
        {
            TGangTHovedListe list(t.data());
            list.ComponentBox->setCurrentIndex(0);
            list.RunningHoursToday->setText("1200");
            QTest::mouseClick(list.AddBtn, Qt::LeftButton);
        }
        QCOMPARE(boxes.calls().size(), 0);
        const QString id = t.value("SELECT Id FROM Gangtimer WHERE CompNr = '601'").toString();
        TNyeGTimerPHListeFrm dialog(t.data(), id);
        dialog.RunningHoursToday->setText("1234");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Not a number: nothing stored, nothing logged.
        TNyeGTimerPHListeFrm refused(t.data(), id);
        refused.RunningHoursToday->setText("12x");
        QTest::mouseClick(refused.OKBtn, Qt::LeftButton);
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(logOf(t.db()), QString("601:1200@2026-03-15 601:1234@2026-03-15"));
    }

    // An older database: the step starts the log with each counter's reading, dated by
    // SistEndret or by the day of the step, and runs once.
    void stepStartsTheLogOnce() {
        TestDatabase t;
        RegisterBuilder r(t);
        r.counter("601", 1500, {{"SistEndret", "2026-01-10"}});
        r.counter("12.3", 40, {{"SistEndret", QVariant()}});
        r.counter("13", QVariant()); // no reading: nothing to log
        QSqlDatabase db = t.db();
        QVERIFY(sql::run(db, "DROP TABLE GangtimerLogg"));
        QVERIFY(schema::setVersion(db, 3));

        const Status status = schema::runSteps(db);
        QVERIFY2(status, qPrintable(status.message()));
        QCOMPARE(schema::version(db), schema::currentVersion());
        QCOMPARE(logOf(db), QString("601:1500@2026-01-10 12.3:40@2026-03-15"));
        QCOMPARE(unenteredRows(db), 0);
        QCOMPARE(countOf(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                             " AND name = 'ix_GangtimerLogg_CompNr_Dato'"),
                 1);
        QCOMPARE(countOf(db, "SELECT count(*) FROM GangtimerLogg WHERE Feil = 0"), 2);

        QVERIFY(schema::runSteps(db));
        QVERIFY(schema::setVersion(db, 4)); // even run again, a log is never seeded twice
        QVERIFY(schema::runSteps(db));
        QCOMPARE(logOf(db), QString("601:1500@2026-01-10 12.3:40@2026-03-15"));
    }

    void newDatabaseHasAnEmptyLog() {
        TestDatabase t;
        QVERIFY(schema::hasColumn(t.db(), "GangtimerLogg", "Registrert").valueOr(false));
        QVERIFY(schema::hasColumn(t.db(), "GangtimerLogg", "Feil").valueOr(false));
        QCOMPARE(t.value("SELECT count(*) FROM GangtimerLogg").toInt(), 0);
    }

    // A log written before readings could be marked: the step adds the mark, unset on
    // every reading, and the index of the marked rows.
    void stepAddsTheMistakeMark() {
        TestDatabase t;
        QSqlDatabase db = t.db();
        QVERIFY(counters::add(db, "601", 1000));
        // The journal's triggers name every column, and a layout-5 register has none.
        QVERIFY(journal::dropTriggers(db));
        QVERIFY(sql::run(db, "DROP INDEX ix_GangtimerLogg_Feil"));
        QVERIFY(sql::run(db, "ALTER TABLE GangtimerLogg DROP COLUMN Feil"));
        QVERIFY(schema::setVersion(db, 5));

        const Status status = schema::runSteps(db);
        QVERIFY2(status, qPrintable(status.message()));
        QCOMPARE(schema::version(db), schema::currentVersion());
        QCOMPARE(logOf(db), QString("601:1000@2026-03-15"));
        QCOMPARE(countOf(db, "SELECT count(*) FROM GangtimerLogg WHERE Feil = 0"), 1);
        QCOMPARE(countOf(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                             " AND name = 'ix_GangtimerLogg_Feil'"),
                 1);
    }

    // A mistaken reading is marked and unmarked in place; it never leaves the log.
    void mistakesAreMarkedInPlace() {
        TestDatabase t;
        QVERIFY(counters::add(t.db(), "601", 1000));
        const QString id = t.value("SELECT Id FROM Gangtimer").toString();
        QVERIFY(counters::updateReading(t.db(), id, 10100));
        const qint64 typo = t.value("SELECT max(Id) FROM GangtimerLogg").toLongLong();
        auto marks = [&t] {
            return t
                .value("SELECT group_concat(Idag || ':' || Feil, ' ')"
                       " FROM (SELECT * FROM GangtimerLogg ORDER BY Id)")
                .toString();
        };
        QVERIFY(counters::markMistake(t.db(), typo, true));
        QCOMPARE(marks(), QString("1000:0 10100:1"));
        QVERIFY(counters::markMistake(t.db(), typo, false));
        QCOMPARE(marks(), QString("1000:0 10100:0"));
        const Status gone = counters::markMistake(t.db(), typo + 1, true);
        QVERIFY(!gone);
        QCOMPARE(gone.message(), QString("The reading is no longer in the log."));
        QCOMPARE(marks(), QString("1000:0 10100:0"));
    }

    // The readings an import brings in start the log when the imported file is upgraded.
    void importedReadingsAreLogged() {
        QTemporaryDir dir;
        const QString source = dir.filePath("old.mdb");
        QVERIFY(QFile::copy(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
                                "/tests/import/fixtures/old-release.mdb",
                            source));
        const QString target = dir.filePath("Quorvel.db");
        QVERIFY(importLegacyDatabase(source, target));
        TDataForm data;
        QVERIFY(data.open(target));
        QVERIFY(TUpdateDBForm(data).Upgrade());
        QCOMPARE(logOf(data.db()),
                 QString("601:11800@2026-03-15 6021:20400@2026-03-15 6022:19950@2026-03-15"));
        data.LukkDatabaser();
    }
};

QTEST_MAIN(TestReadingLog)
#include "tst_readinglog.moc"
