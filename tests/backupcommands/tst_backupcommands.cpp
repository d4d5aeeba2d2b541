#include "../backup/ArchiveBytes.h"
#include "TestEnvironment.h"
#include "backup/ArchivePaths.h"
#include "backup/BackupArchiveName.h"
#include "backup/CreateBackup.h"
#include "backup/RestoreBackup.h"
#include "backup/TBackupFile.h"
#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

using archive_test::readFile;
using archive_test::writeFile;

// Packs files as the archive component stores them, for archives this program never writes.
void packFiles(const QStringList& files, const QString& archive) {
    quorvel::backup::TBackupFile component;
    component.MaxSize = 0;
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(QFile::encodeName(file).toStdString());
    QVERIFY(component.Backup(names, QFile::encodeName(archive).toStdString()));
}

int mainComponents(const TestDatabase& t) {
    return t.value("SELECT count(*) FROM HovedComp").toInt();
}

// Files in the data folder other than the database, its journal files and what a restore keeps.
QStringList leftovers(const QString& folder) {
    QStringList found =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    found.removeIf([](const QString& name) { return name.startsWith("Quorvel.db"); });
    return found;
}

// Commits batches of ten main components, each batch one transaction under its own name,
// through a connection of its own, until told to stop.
class BatchWriter {
public:
    explicit BatchWriter(const QString& database) : m_database(database) {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    ~BatchWriter() {
        m_stop = true;
        m_thread->wait();
    }
    int committed() const { return m_committed; }
    QString error() const { return m_error; }

private:
    void run() {
        const QString name = "batch-writer";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_database);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            if (!db.open() || !registerFoldCase(db).ok() || !journal::attach(db).ok())
                m_error = "the writer cannot open the database";
            for (int batch = 1; m_error.isEmpty() && !m_stop; ++batch) {
                const Status status = sql::inTransaction(db, [&] {
                    for (int row = 0; row < 10; ++row) {
                        if (Status st =
                                sql::run(db,
                                         "INSERT INTO HovedComp (CompNr, Navnet) "
                                         "VALUES (?, ?)",
                                         {batch * 100 + row, QString("batch %1").arg(batch)});
                            !st)
                            return st;
                    }
                    return Status::success();
                });
                if (!status)
                    m_error = status.message();
                else
                    m_committed = batch;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_database;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_committed = 0;
    QString m_error;
};

} // namespace

class TestBackupCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void archiveNames_data();
    void archiveNames();
    void backupAndRestoreRoundTrip();
    void writesDuringTheBackupAreWhollyInOrOut();
    void refusedArchivesLeaveTheDatabase_data();
    void refusedArchivesLeaveTheDatabase();
    void earlierProgramsArchiveIsImported();
};

void TestBackupCommands::archiveNames_data() {
    QTest::addColumn<QString>("vessel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Northern Star"
                           << "Northern Star_5-3-2024_Quorvel.bak";
    QTest::newRow("separators") << "A/B\\C"
                                << "A_B_C_5-3-2024_Quorvel.bak";
    QTest::newRow("parent folder") << "../../etc"
                                   << "____etc_5-3-2024_Quorvel.bak";
    QTest::newRow("control characters") << "Sea\tWolf\n"
                                        << "Sea_Wolf__5-3-2024_Quorvel.bak";
}

void TestBackupCommands::archiveNames() {
    QFETCH(QString, vessel);
    QFETCH(QString, expected);
    const QDate date(2024, 3, 5);
    const QString name = backupArchiveName(vessel, date);
    QCOMPARE(name, expected);
    QCOMPARE(backupArchiveDate(name, vessel), date);
    QCOMPARE(backupArchiveDate(backupArchiveName(vessel, QDate(2025, 12, 31)), vessel),
             QDate(2025, 12, 31));
    QVERIFY(!backupArchiveDate(backupArchiveName("Other", date), vessel).isValid());
}

void TestBackupCommands::backupAndRestoreRoundTrip() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {602, "Generator"});
    QTemporaryDir destination;

    BackupOutcome made;
    const Status created =
        createBackup(t.data(), destination.path(), "Northern Star", QDate(2024, 3, 5), {}, &made);
    QVERIFY2(created.ok(), qPrintable(created.message()));
    QCOMPARE(made.archivePath, destination.filePath("Northern Star_5-3-2024_Quorvel.bak"));
    QCOMPARE(QDir(destination.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Northern Star_5-3-2024_Quorvel.bak"});
    QCOMPARE(leftovers(t.folder()), QStringList{});

    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    quorvel::backup::TBackupFile reader;
    QVERIFY(reader.Test(QFile::encodeName(made.archivePath).toStdString(), &entries));
    QStringList stored; // besides the component's file-ID list
    for (const auto& entry : entries)
        if (entry.storedName != "FILE:LIST")
            stored << QString::fromStdString(quorvel::backup::storedFilePart(entry.storedName));
    QCOMPARE(stored, QStringList{"quorvel.db"});

    // A change after the backup is undone by the restore; the replaced file is kept.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 601").ok());
    QCOMPARE(mainComponents(t), 1);
    RestoreOutcome restored;
    const Status status = restoreBackup(t.data(), made.archivePath, {}, &restored);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QCOMPARE(restored.failure, RestoreOutcome::Failure::None);
    QVERIFY(!restored.imported);
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 2);
    QCOMPARE(t.value("SELECT Navnet FROM HovedComp WHERE CompNr = 601").toString(),
             QString("Main engine"));
    const QString kept = databaseBeforeRestoreFile(t.data().path());
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(leftovers(t.folder()), QStringList{});

    // A second backup of the same day replaces the first.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());
    QVERIFY(
        createBackup(t.data(), destination.path(), "Northern Star", QDate(2024, 3, 5), {}, &made)
            .ok());
    QVERIFY(restoreBackup(t.data(), made.archivePath, {}, &restored).ok());
    QCOMPARE(mainComponents(t), 0);
}

void TestBackupCommands::writesDuringTheBackupAreWhollyInOrOut() {
    TestDatabase t;
    // Some megabytes, so that each snapshot takes a while.
    QVERIFY(sql::run(t.db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 6000) INSERT INTO Spesifikasjoner (UnderKompNr, DivInfo) "
                             "SELECT i, hex(randomblob(150)) FROM n")
                .ok());
    QTemporaryDir destination;
    struct Round {
        QString archive;
        int committedBefore;
        int committedAfter;
    };
    QList<Round> rounds;
    {
        BatchWriter writer(t.data().path());
        QTRY_VERIFY(writer.committed() > 0 || !writer.error().isEmpty());
        for (int day = 1; day <= 2; ++day) {
            const int before = writer.committed();
            BackupOutcome made;
            const Status created = createBackup(t.data(), destination.path(), "Northern Star",
                                                QDate(2024, 3, day), {}, &made);
            QVERIFY2(created.ok(), qPrintable(created.message()));
            rounds << Round{made.archivePath, before, writer.committed()};
        }
        QVERIFY2(writer.error().isEmpty(), qPrintable(writer.error()));
    }
    bool wroteDuringABackup = false;
    for (const Round& round : rounds) {
        wroteDuringABackup = wroteDuringABackup || round.committedAfter > round.committedBefore;
        TestDatabase restored;
        RestoreOutcome outcome;
        QVERIFY(restoreBackup(restored.data(), round.archive, {}, &outcome).ok());
        QSqlQuery batches(restored.db());
        QVERIFY(batches.exec("SELECT Navnet, count(*) FROM HovedComp GROUP BY Navnet"));
        int inSnapshot = 0;
        while (batches.next()) {
            QVERIFY2(batches.value(1).toInt() == 10,
                     qPrintable(QString("%1 holds %2 of its 10 rows")
                                    .arg(batches.value(0).toString())
                                    .arg(batches.value(1).toInt())));
            ++inSnapshot;
        }
        // Every batch committed before the backup began is in; the snapshot is of one moment
        // during it (a batch may be counted just after its commit).
        QVERIFY(inSnapshot >= round.committedBefore);
        QVERIFY(inSnapshot <= round.committedAfter + 1);
    }
    QVERIFY2(wroteDuringABackup, "no batch was committed while a backup ran");
}

void TestBackupCommands::refusedArchivesLeaveTheDatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    const int unreadable = int(RestoreOutcome::Failure::Unreadable);
    QTest::newRow("truncated") << "truncated" << -1;
    QTest::newRow("damaged chunk") << "damaged" << -1;
    QTest::newRow("not an archive") << "garbage" << unreadable;
    QTest::newRow("archive of other files") << "foreign" << unreadable;
    QTest::newRow("two database files") << "two databases" << unreadable;
    QTest::newRow("database entry is no database") << "not a database" << unreadable;
    QTest::newRow("missing file") << "missing" << unreadable;
}

void TestBackupCommands::refusedArchivesLeaveTheDatabase() {
    QFETCH(QString, kind);
    QFETCH(int, failure);
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    QTemporaryDir work;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    const QByteArray good = readFile(made.archivePath);
    QVERIFY(good.size() > 200);

    const QString archive = work.filePath("test_Quorvel.bak");
    if (kind == "truncated") {
        writeFile(archive, good.left(good.size() / 2));
    } else if (kind == "damaged") {
        QByteArray bytes = good;
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        writeFile(archive, bytes);
    } else if (kind == "garbage") {
        writeFile(archive, QByteArray(4096, 'x'));
    } else if (kind == "foreign") {
        writeFile(work.filePath("notes.txt"), "ship's notes");
        packFiles({work.filePath("notes.txt")}, archive);
    } else if (kind == "two databases") {
        QDir(work.path()).mkpath("a");
        QDir(work.path()).mkpath("b");
        QFile::copy(t.data().path(), work.filePath("a/Quorvel.db"));
        QFile::copy(t.data().path(), work.filePath("b/Quorvel.db"));
        packFiles({work.filePath("a/Quorvel.db"), work.filePath("b/Quorvel.db")}, archive);
    } else if (kind == "not a database") {
        QDir(work.path()).mkpath("c");
        writeFile(work.filePath("c/Quorvel.db"), QByteArray(8192, 'q'));
        packFiles({work.filePath("c/Quorvel.db")}, archive);
    }

    const QByteArray before = readFile(t.data().path());
    QVERIFY(!before.isEmpty());
    RestoreOutcome outcome;
    const Status status = restoreBackup(t.data(), archive, {}, &outcome);
    QVERIFY(!status.ok());
    QVERIFY(!status.message().isEmpty());
    QVERIFY(outcome.failure != RestoreOutcome::Failure::None);
    if (failure >= 0)
        QCOMPARE(int(outcome.failure), failure);
    QCOMPARE(readFile(t.data().path()), before);
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 1);
    QCOMPARE(leftovers(t.folder()), QStringList{});
    QVERIFY(!QFileInfo::exists(databaseBeforeRestoreFile(t.data().path())));
}

void TestBackupCommands::earlierProgramsArchiveIsImported() {
    TestDatabase t;
    QTemporaryDir work;
    const QString mdb = work.filePath("Quorvel.mdb");
    QVERIFY(QFile::copy(
        qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/import/fixtures/current.mdb", mdb));
    const QString archive = work.filePath("Old_1-2-2020_Quorvel.bak");
    packFiles({mdb}, archive);

    RestoreOutcome outcome;
    const Status status = restoreBackup(t.data(), archive, {}, &outcome);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QVERIFY(outcome.imported);
    QVERIFY(t.data().isOpen());
    QVERIFY(mainComponents(t) > 0);
    QCOMPARE(leftovers(t.folder()), QStringList{});
}

QTEST_GUILESS_MAIN(TestBackupCommands)
#include "tst_backupcommands.moc"
