// Ships lose power. A worker process writes to the register and is killed with SIGKILL
// at random moments; after every kill the database must open, pass SQLite's integrity
// check, and hold every command whole or not at all, its journal rows with it.
#include "CrashRegister.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "runhours/TRunningHourFinder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr int kRounds = 12;

struct Progress {
    int kills = 0;
    int writes = 0; // history rows or counter changes found after the last kill
};

// The journal holds exactly the sign-outs the history holds: one insert per history row,
// and in its transaction the advance of that row's job and nothing else of a job.
QString journalLacks(const QSqlDatabase& db, int historyRows) {
    const int journaled = countOf(
        db, "SELECT count(*) FROM Historikk h JOIN Endringslogg e ON e.TableName = 'Historikk'"
            " AND e.Op = 'insert' AND e.RowKey = CAST(h.ID AS TEXT)");
    const int inserts = countOf(
        db, "SELECT count(*) FROM Endringslogg WHERE TableName = 'Historikk' AND Op = 'insert'");
    if (journaled != historyRows || inserts != historyRows)
        return QStringLiteral("%1 history rows, %2 journaled, %3 journal inserts")
            .arg(historyRows)
            .arg(journaled)
            .arg(inserts);
    const int strays = countOf(
        db, "SELECT count(*) FROM (SELECT sum(TableName = 'Historikk') AS added,"
            " sum(TableName = 'Jobber' AND Op = 'update') AS advanced,"
            " max(CASE WHEN TableName = 'Historikk' THEN json_extract(After, '$.JobbID') END)"
            " AS job, max(CASE WHEN TableName = 'Jobber' THEN CAST(RowKey AS INTEGER) END)"
            " AS moved FROM Endringslogg GROUP BY TxId)"
            " WHERE (added > 0 OR advanced > 0) AND NOT (added = 1 AND advanced = 1 AND"
            " job = moved)");
    return strays == 0
               ? QString()
               : QStringLiteral("%1 journal transactions are not one whole sign-out").arg(strays);
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signOutIsWholeAfterEveryKill();
    void counterAndRelinkAreWholeAfterEveryKill();

private:
    // Runs the worker in `mode` and kills it `kRounds` times; `check` inspects the
    // reopened database after every kill and answers the number of writes it sees.
    void killRepeatedly(const QString& mode, const std::function<int(const QSqlDatabase&)>& check,
                        Progress* progress);

    QTemporaryDir m_dir;
};

void TestCrashSafety::initTestCase() {
    pinTestEnvironment();
    QVERIFY(QFile::exists(QUORVEL_CRASH_WORKER));
}

void TestCrashSafety::killRepeatedly(const QString& mode,
                                     const std::function<int(const QSqlDatabase&)>& check,
                                     Progress* progress) {
    const QString path = m_dir.filePath(mode + ".db");
    {
        TDataForm data;
        QVERIFY(data.create(path).ok());
        QVERIFY(crash::fillRegister(data.db()));
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < kRounds; ++round) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QUORVEL_CRASH_WORKER, {mode, path, QString::number(random.generate())});
        QVERIFY(worker.waitForStarted());
        QVERIFY2(worker.waitForReadyRead(10000), "the worker did not open the database");
        QVERIFY(worker.readAll().startsWith("ready"));
        QTest::qSleep(int(random.bounded(40, 400)));
        QCOMPARE(worker.state(), QProcess::Running); // it must die by the kill, not by a fault
        worker.kill(); // SIGKILL: no destructor, no rollback, no close
        QVERIFY(worker.waitForFinished());
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
        ++progress->kills;

        TDataForm data;
        const Status opened = data.open(path);
        QVERIFY2(opened.ok(), qPrintable(QStringLiteral("seed %1, round %2: %3")
                                             .arg(seed)
                                             .arg(round)
                                             .arg(opened.message())));
        QCOMPARE(scalarOf(data.db(), "PRAGMA integrity_check").toString(), QString("ok"));
        progress->writes = check(data.db());
        if (QTest::currentTestFailed()) {
            qWarning("seed %u, round %d", seed, round);
            return;
        }
    }
}

void TestCrashSafety::signOutIsWholeAfterEveryKill() {
    Progress progress;
    killRepeatedly(
        "signout",
        [](const QSqlDatabase& db) {
            // Every job stands exactly as many days past its first due day as it has
            // history rows: no history without its advance, no advance without its history.
            QSqlQuery jobs(db);
            [&] {
                QVERIFY(sql::exec(jobs, "SELECT j.ID, j.ForfDato, (SELECT count(*) FROM Historikk"
                                        " h WHERE h.JobbID = j.ID) FROM Jobber j")
                            .ok());
            }();
            int rows = 0;
            int jobCount = 0;
            while (jobs.next()) {
                ++jobCount;
                const int history = jobs.value(2).toInt();
                const QDate due = dates::fromIso(jobs.value(1).toString());
                if (due != crash::kFirstDue.addDays(history)) {
                    QTest::qFail(
                        qPrintable(QStringLiteral("job %1: due %2 after %3 sign-outs")
                                       .arg(jobs.value(0).toString(), jobs.value(1).toString())
                                       .arg(history)),
                        __FILE__, __LINE__);
                    return 0;
                }
                rows += history;
            }
            if (jobCount != crash::kJobs)
                QTest::qFail("jobs were lost", __FILE__, __LINE__);
            if (const QString lacking = journalLacks(db, rows); !lacking.isEmpty())
                QTest::qFail(qPrintable(lacking), __FILE__, __LINE__);
            return rows;
        },
        &progress);
    if (QTest::currentTestFailed())
        return;
    // The kills must have landed while sign-outs were being written, not before the first.
    QVERIFY2(progress.writes > kRounds, qPrintable(QString::number(progress.writes)));
    qInfo("%d kills survived; %d sign-outs stored whole", progress.kills, progress.writes);
}

void TestCrashSafety::counterAndRelinkAreWholeAfterEveryKill() {
    Progress progress;
    int changes = 0;
    killRepeatedly(
        "counters",
        [&changes](const QSqlDatabase& db) {
            // Every job links to the counter that serves it now: a counter added or deleted
            // without its relinking would leave some job pointing elsewhere.
            const auto serving = TRunningHourFinder::snapshotLookup(db).valueOr({});
            QSqlQuery jobs(db);
            [&] {
                QVERIFY(sql::exec(jobs, "SELECT ID, UNDERCOMPN, HListGTID FROM Jobber").ok());
            }();
            while (jobs.next()) {
                const QString expected = serving(jobs.value(1).toString());
                if (jobs.value(2).toString() != expected) {
                    QTest::qFail(
                        qPrintable(QStringLiteral("job %1 on %2 links to %3, not %4")
                                       .arg(jobs.value(0).toString(), jobs.value(1).toString(),
                                            jobs.value(2).toString(), expected)),
                        __FILE__, __LINE__);
                    return 0;
                }
            }
            // Ids only grow: the last id tells how many counters were ever added.
            changes =
                scalarOf(db, "SELECT seq FROM sqlite_sequence WHERE name = 'Gangtimer'").toInt();
            return changes;
        },
        &progress);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(changes > 5 + kRounds, qPrintable(QString::number(changes)));
    qInfo("%d kills survived; %d counters added over the rounds", progress.kills, changes - 5);
}

QTEST_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"
