// Whole-register events: a restore keeps the register's identity and starts a new
// generation with a mark; an import makes a new register with its own identity.
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/RestoreBackup.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "data/StartupDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

QString lastEvent(const QSqlDatabase& db) {
    return scalarOf(db, "SELECT json_extract(After, '$.event') FROM Endringslogg"
                        " WHERE Op = 'mark' ORDER BY Seq DESC LIMIT 1")
        .toString();
}

qint64 lastSeq(const QSqlDatabase& db) {
    return scalarOf(db, "SELECT max(Seq) FROM Endringslogg").toLongLong();
}

} // namespace

class TestRegisterEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void restoreStartsANewGenerationOfTheSameRegister();
    void importMakesANewRegister();
};

void TestRegisterEvents::restoreStartsANewGenerationOfTheSameRegister() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    const journal::RegisterIdentity before = journal::identityOf(t.db());
    QTemporaryDir destination;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), destination.path(), "Vessel", QDate(2026, 3, 5), {}, &made));
    const qint64 backedUp = lastSeq(t.db());
    // Changes after the backup are undone by the restore, and their Seqs come again.
    t.insert("HovedComp", {"CompNr", "Navnet"}, {602, "Generator"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {603, "Boiler"});

    for (int generation : {2, 3}) {
        RestoreOutcome outcome;
        const QString keptAs = keptRegisterFile(t.data().path(), QStringLiteral("before-restore"),
                                                QDateTime::currentDateTime());
        const Status status =
            restoreBackup(t.data(), t.data().path(), made.archivePath, keptAs, {}, &outcome);
        QVERIFY2(status.ok(), qPrintable(status.message()));
        const journal::RegisterIdentity after = journal::identityOf(t.db());
        QCOMPARE(after.identity, before.identity);
        // The second restore brings back generation 1 again: it must still go past 2.
        QCOMPARE(after.generation, generation);
        QCOMPARE(lastSeq(t.db()), backedUp + 1);
        QCOMPARE(lastEvent(t.db()), "restore of " + QFileInfo(made.archivePath).fileName());
    }
    // The restored register is journaled as before.
    t.insert("HovedComp", {"CompNr", "Navnet"}, {604, "Crane"});
    QCOMPARE(scalarOf(t.db(), "SELECT RowKey FROM Endringslogg WHERE Seq = ?", {backedUp + 2})
                 .toString(),
             QString("604"));
}

void TestRegisterEvents::importMakesANewRegister() {
    QStringList identities;
    for (int round = 0; round < 2; ++round) {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
                                "/tests/import/fixtures/current.mdb",
                            folder.filePath("Quorvel.mdb")));
        TDataForm data;
        StartupOutcome outcome;
        QVERIFY(openStartupDatabase(data, folder.path(), &outcome));
        QCOMPARE(outcome.source, StartupOutcome::Source::Imported);
        const journal::RegisterIdentity identity = journal::identityOf(data.db());
        QCOMPARE(identity.generation, 1);
        identities << identity.identity;
        QCOMPARE(lastEvent(data.db()), QString("import of Quorvel.mdb"));
        // The imported rows are the mark's "whole register", not rows of their own.
        QCOMPARE(countOf(data.db(), "SELECT count(*) FROM Endringslogg WHERE Op <> 'mark'"), 0);
    }
    QCOMPARE(identities.size(), 2);
    QVERIFY(!identities.first().isEmpty());
    QVERIFY(identities.first() != identities.last());
}

QTEST_MAIN(TestRegisterEvents)
#include "tst_registerevents.moc"
