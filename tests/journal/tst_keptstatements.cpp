// Statements kept prepared on the connection for the frequent writes (sign-out, reading):
// they follow the register through closing, reopening and restoring, never write to the
// file that was open before, and see the journal's triggers as they are now.
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/RestoreBackup.h"
#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "jobs/JobStore.h"
#include "runhours/CounterStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTest>
#include <functional>

using Reconnect = std::function<Status(TDataForm&)>;
Q_DECLARE_METATYPE(Reconnect)

namespace {

struct Seeded {
    qint64 job = 0;
    QString counter;
};

Seeded seed(TestDatabase& t) {
    RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump");
    const qint64 counter = RegisterBuilder(t).counter("601", 100);
    return {RegisterBuilder(t).calendarJob("601.1", "Change filter", "2026-04-01", 1, "M"),
            QString::number(counter)};
}

// A sign-out and a reading: the writes whose statements are kept.
Status write(const QSqlDatabase& db, const Seeded& seeded, int hours) {
    HistoryEntry history;
    history.jobId = seeded.job;
    history.underCompN = "601.1";
    history.hvemGJ = "AB";
    history.datoUFRT = QDate(2026, 3, 15);
    history.infoHBleG = QStringLiteral("Reading %1").arg(hours);
    JobAdvance advance;
    advance.kind = JobAdvance::Kind::DueDate;
    advance.dueDate = QDate(2026, 3, 15).addDays(hours);
    if (Status status = jobs::signOut(db, history, advance); !status)
        return status;
    return counters::updateReading(db, seeded.counter, hours);
}

// What the writes left, as "history | reading log | journal rows of both".
QString writesIn(const QSqlDatabase& db) {
    return QStringLiteral("%1 | %2 | %3")
        .arg(scalarOf(db, "SELECT group_concat(InfoHBleG, ',') FROM"
                          " (SELECT InfoHBleG FROM Historikk ORDER BY ID)")
                 .toString(),
             scalarOf(db, "SELECT group_concat(Idag, ',') FROM"
                          " (SELECT Idag FROM GangtimerLogg ORDER BY Id)")
                 .toString())
        .arg(countOf(db, "SELECT count(*) FROM Endringslogg WHERE TableName IN"
                         " ('Historikk', 'GangtimerLogg')"));
}

QString writesInFile(const QString& path) {
    TDataForm data;
    if (Status status = data.open(path); !status)
        return status.message();
    return writesIn(data.db());
}

// Writes `hours` on the register open in `t` after its file was swapped, then compares what
// it holds and what the file it replaced, `before`, holds.
void writeAfterSwap(TestDatabase& t, const Seeded& seeded, int hours, const QString& now,
                    const QString& before, const QString& then) {
    const Status status = write(t.db(), seeded, hours);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QCOMPARE(writesIn(t.db()), now);
    t.data().LukkDatabaser();
    QCOMPARE(writesInFile(before), then);
}

} // namespace

class TestKeptStatements : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void keptWritesGoToTheFileOpenNow_data();
    void keptWritesGoToTheFileOpenNow();
    void restoreWithKeptStatements();
    void keptStatementsSeeTheTriggersAsTheyAreNow();
};

void TestKeptStatements::keptWritesGoToTheFileOpenNow_data() {
    QTest::addColumn<Reconnect>("close");
    QTest::addColumn<Reconnect>("open");
    QTest::newRow("LukkDatabaser and AapneDB") << Reconnect([](TDataForm& data) {
        data.LukkDatabaser();
        return Status::success();
    }) << Reconnect([](TDataForm& data) { return data.AapneDB(); });
    // Past TDataForm nothing drops the kept statements: closing finalized them.
    QTest::newRow("the connection itself") << Reconnect([](TDataForm& data) {
        QSqlDatabase db = data.db();
        db.close();
        return Status::success();
    }) << Reconnect([](TDataForm& data) {
        QSqlDatabase db = data.db();
        if (!db.open())
            return Status::failure(db.lastError().text());
        if (Status status = registerFoldCase(db); !status)
            return status;
        return journal::attach(db);
    });
}

void TestKeptStatements::keptWritesGoToTheFileOpenNow() {
    QFETCH(Reconnect, close);
    QFETCH(Reconnect, open);
    TestDatabase t;
    const Seeded seeded = seed(t);
    const QString path = t.data().path();
    const QString old = t.folder() + "/old.db";
    QVERIFY(write(t.db(), seeded, 200).ok());

    QVERIFY(close(t.data()).ok());
    // Nothing holds the file: the last connection's close folded its write-ahead log in.
    QVERIFY(!QFileInfo::exists(path + "-wal"));
    // The register as it was moves aside; a copy of it takes its place.
    QVERIFY(QFile::rename(path, old));
    QVERIFY(QFile::copy(old, path));
    QVERIFY(open(t.data()).ok());
    writeAfterSwap(t, seeded, 300, "Reading 200,Reading 300 | 200,300 | 4", old,
                   "Reading 200 | 200 | 2");
}

void TestKeptStatements::restoreWithKeptStatements() {
    TestDatabase t;
    const Seeded seeded = seed(t);
    QVERIFY(write(t.db(), seeded, 200).ok());
    QTemporaryDir destination;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), destination.path(), "Vessel", QDate(2026, 3, 15), {}, &made));
    QVERIFY(write(t.db(), seeded, 300).ok());

    RestoreOutcome outcome;
    const QString keptAs = keptRegisterFile(t.data().path(), QStringLiteral("before-restore"),
                                            QDateTime::currentDateTime());
    const Status restored =
        restoreBackup(t.data(), t.data().path(), made.archivePath, keptAs, {}, &outcome);
    QVERIFY2(restored.ok(), qPrintable(restored.message()));
    QCOMPARE(journal::identityOf(t.db()).generation, 2);
    writeAfterSwap(t, seeded, 400, "Reading 200,Reading 400 | 200,400 | 4", keptAs,
                   "Reading 200,Reading 300 | 200,300 | 4");
}

void TestKeptStatements::keptStatementsSeeTheTriggersAsTheyAreNow() {
    TestDatabase t;
    const Seeded seeded = seed(t);
    QSqlDatabase db = t.db();
    QVERIFY(write(db, seeded, 200).ok());
    QVERIFY(journal::dropTriggers(db).ok());
    QVERIFY(write(db, seeded, 300).ok());
    QVERIFY(journal::createTriggers(db).ok());
    QVERIFY(write(db, seeded, 400).ok());
    QCOMPARE(writesIn(db), QString("Reading 200,Reading 300,Reading 400 | 200,300,400 | 4"));
    QCOMPARE(scalarOf(db, "SELECT group_concat(json_extract(After, '$.Idag'), ',') FROM"
                          " Endringslogg WHERE TableName = 'GangtimerLogg' AND Op = 'insert'")
                 .toString(),
             QString("200,400"));
}

QTEST_MAIN(TestKeptStatements)
#include "tst_keptstatements.moc"
