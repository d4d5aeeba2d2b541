/*
 * Drives the backup and restore commands against throw-away registers and folders. It checks
 * archive naming and dating, a backup and restore round trip, snapshots taken while another
 * connection writes, refusal of bad archives without touching the open register, import of an
 * earlier program's archive, volumes asked for through hooks, clean-up of leftovers and of killed
 * runs, retention, where a snapshot goes, and the nightly note and timer. Each test makes its own
 * TestDatabase and QTemporaryDir. restoreInto, leftovers and BatchWriter keep the tests short.
 */
#include "../backup/ArchiveBytes.h"
#include "RestoreArchives.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "backup/ArchivePaths.h"
#include "backup/ArchiveVolumes.h"
#include "backup/BackupArchiveName.h"
#include "backup/BackupRetention.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/NightlyBackup.h"
#include "backup/RestoreBackup.h"
#include "backup/SnapshotScratch.h"
#include "backup/TBackupFile.h"
#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/RunScratch.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>
#include <optional>

namespace {

using archive_test::readFile;
using archive_test::writeFile;
using restore_test::packFiles;
using restore_test::splitArchive;
using restore_test::splitVolume;

// The register's own dated name for what a restore replaces, as the commands choose it.
QString keptName(TestDatabase& t) {
    // Uses the wall clock; backupAndRestoreRoundTrip shows that a second name for the same second
    // gets a "-2" suffix.
    return keptRegisterFile(t.data().path(), "before-restore", QDateTime::currentDateTime());
}

Status restoreInto(TestDatabase& t, const QString& archive, RestoreOutcome* outcome,
                   const ArchiveHooks& hooks = {}) {
    // The same register serves as both data form and target path. Default hooks have no needVolume
    // callback, which missingVolumes shows ends in MissingVolume when a volume is away.
    return restoreBackup(t.data(), t.data().path(), archive, keptName(t), hooks, outcome);
}

int mainComponents(const TestDatabase& t) {
    return t.value("SELECT count(*) FROM HovedComp").toInt();
}

// Files in the data folder other than the database and its journal files.
QStringList leftovers(const QString& folder) {
    // Hidden entries are included, so dot-prefixed scratch folders such as ".quorvel-restore-..."
    // show up.
    QStringList found =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Anything besides these three names stays in the list, a kept "before-restore" copy included.
    found.removeIf([](const QString& name) {
        return name == "Quorvel.db" || name == "Quorvel.db-wal" || name == "Quorvel.db-shm";
    });
    return found;
}

// Commits batches of ten main components, each batch one transaction under its own name,
// through a connection of its own, until told to stop.
class BatchWriter {
public:
    // The thread starts in the body, after every member, m_stop and m_committed included, has its
    // initial value.
    explicit BatchWriter(const QString& database) : m_database(database) {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    // The loop checks m_stop only between batches, so the transaction under way finishes before
    // wait returns.
    ~BatchWriter() {
        m_stop = true;
        m_thread->wait();
    }
    int committed() const { return m_committed; }
    QString error() const { return m_error; }

private:
    // The connection is added, used and removed inside this thread. The inner block destroys db
    // before removeDatabase, so the connection is no longer in use when it goes.
    void run() {
        const QString name = "batch-writer";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_database);
            // A 10-second busy timeout lets a write wait while the backup holds the database,
            // instead of failing at once.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            // A failure here sets m_error, so the loop below never runs a batch.
            if (!db.open() || !registerFoldCase(db).ok() || !journal::attach(db).ok())
                m_error = "the writer cannot open the database";
            // Batches count from 1, so m_committed equals the number of batches committed.
            for (int batch = 1; m_error.isEmpty() && !m_stop; ++batch) {
                const Status status = sql::inTransaction(db, [&] {
                    for (int row = 0; row < 10; ++row) {
                        // CompNr is batch * 100 + row, so batch 3 writes 300 to 309. Every row of
                        // a batch shares the name "batch 3", which lets the test group rows by
                        // Navnet.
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
                // An error stops the loop. m_committed is raised only after inTransaction reports
                // success.
                if (!status)
                    m_error = status.message();
                else
                    m_committed = batch;
            }
            db.close();
        }
        // Runs after db has left scope.
        QSqlDatabase::removeDatabase(name);
    }

    QString m_database;
    std::unique_ptr<QThread> m_thread;
    // Written by the test thread in the destructor and read by the writer between batches.
    std::atomic<bool> m_stop = false;
    // Written by the writer and read by the test through committed().
    std::atomic<int> m_committed = 0;
    // Its being non-empty ends the writer's loop.
    QString m_error;
};

} // namespace

// Qt Test runs the private slots in declaration order. Each _data slot supplies the rows for the
// slot of the same name.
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
    void twoBackupsAtOnceLeaveTheLastWhole();
    void archivesOfKilledRunsAreRemoved();
    void retention_data();
    void retention();
    void snapshotGoesWhereThereIsRoom_data();
    void snapshotGoesWhereThereIsRoom();
    void missingVolumes_data();
    void missingVolumes();
    void leftoversOfEndedRuns_data();
    void leftoversOfEndedRuns();
    void nightlyNote_data();
    void nightlyNote();
    void nightlyTimerEnabledByItsLink();
};

// The date is day-month-year without padding, so 5 March 2024 gives "5-3-2024". Separators,
// control characters, a leading dot or colon and characters FAT refuses each become '_'.
// "../../etc" gives "_._.._etc". "%1" stays as written, and 300 characters are cut to 100 before
// the date.
void TestBackupCommands::archiveNames_data() {
    QTest::addColumn<QString>("vessel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Northern Star"
                           << "Northern Star_5-3-2024_Quorvel.bak";
    QTest::newRow("separators") << "A/B\\C"
                                << "A_B_C_5-3-2024_Quorvel.bak";
    QTest::newRow("parent folder") << "../../etc"
                                   << "_._.._etc_5-3-2024_Quorvel.bak";
    QTest::newRow("control characters") << "Sea\tWolf\n"
                                        << "Sea_Wolf__5-3-2024_Quorvel.bak";
    QTest::newRow("a place marker") << "Tank%1"
                                    << "Tank%1_5-3-2024_Quorvel.bak";
    QTest::newRow("leading dot") << ".Hidden"
                                 << "_Hidden_5-3-2024_Quorvel.bak";
    QTest::newRow("leading colon") << ":Resource"
                                   << "_Resource_5-3-2024_Quorvel.bak";
    QTest::newRow("refused on FAT") << "a:b*c?d\"e<f>g|h"
                                    << "a_b_c_d_e_f_g_h_5-3-2024_Quorvel.bak";
    QTest::newRow("too long") << QString(300, u'x') << QString(100, u'x') + "_5-3-2024_Quorvel.bak";
}

// The first checks use names alone. The second half writes a real archive and an older placeholder
// into one folder.
void TestBackupCommands::archiveNames() {
    QFETCH(QString, vessel);
    QFETCH(QString, expected);
    const QDate date(2024, 3, 5);
    const QString name = backupArchiveName(vessel, date);
    QCOMPARE(name, expected);
    QCOMPARE(backupArchiveDate(name, vessel), date);
    // A two-digit day and month, 31-12-2025, must read back too.
    QCOMPARE(backupArchiveDate(backupArchiveName(vessel, QDate(2025, 12, 31)), vessel),
             QDate(2025, 12, 31));
    // Another vessel's archive yields an invalid date.
    QVERIFY(!backupArchiveDate(backupArchiveName("Other", date), vessel).isValid());

    // Written where it was asked to go, seen by the restore list and by --keep.
    QTemporaryDir folder;
    TestDatabase t;
    BackupOutcome made;
    const Status created = createBackup(t.data(), folder.path(), vessel, date, {}, &made);
    QVERIFY2(created.ok(), qPrintable(created.message()));
    const QString older = backupArchiveName(vessel, QDate(2020, 1, 1));
    writeFile(folder.filePath(older), "old");
    QStringList listed = QDir(folder.path()).entryList({"*Quorvel.bak"}, QDir::Files);
    listed.sort();
    QCOMPARE(listed, (QStringList{older, name}));
    // With keep 1 and today's archive named as current, the 2020 file goes, although it holds only
    // the text "old".
    QCOMPARE(removeOldArchives(folder.path(), vessel, 1, name).removed,
             QStringList{folder.filePath(older)});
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
    // Hidden files are listed as well, so no scratch file may remain beside the archive.
    QCOMPARE(QDir(destination.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Northern Star_5-3-2024_Quorvel.bak"});
    QCOMPARE(leftovers(t.folder()), QStringList{});

    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    quorvel::backup::TBackupFile reader;
    // Test fills entries with what the archive stores. The component's "FILE:LIST" entry is
    // dropped below.
    QVERIFY(reader.Test(QFile::encodeName(made.archivePath).toStdString(), &entries));
    QStringList stored; // besides the component's file-ID list
    for (const auto& entry : entries)
        if (entry.storedName != "FILE:LIST")
            stored << QString::fromStdString(entry.storedName);
    // The register's own name, not that of the snapshot's temporary folder.
    QCOMPARE(stored, QStringList{QFileInfo(t.data().path()).absoluteFilePath().toLower()});

    // The restored register keeps the permissions of the file it replaces.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadUser |
                             QFileDevice::WriteUser;
    QVERIFY(QFile::setPermissions(t.data().path(), permissions));

    // A change after the backup is undone by the restore; the replaced file is kept.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 601").ok());
    QCOMPARE(mainComponents(t), 1);
    RestoreOutcome restored;
    const QDateTime when(QDate(2026, 3, 15), QTime(14, 30, 5));
    // 15 March 2026 at 14:30:05 gives the suffix "2026-03-15-143005".
    const QString firstKept = keptRegisterFile(t.data().path(), "before-restore", when);
    QCOMPARE(QFileInfo(firstKept).fileName(),
             QString("Quorvel.db.before-restore-2026-03-15-143005"));
    const Status status =
        restoreBackup(t.data(), t.data().path(), made.archivePath, firstKept, {}, &restored);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QCOMPARE(restored.failure, RestoreOutcome::Failure::None);
    // The archive holds a current register, unlike the one in earlierProgramsArchiveIsImported.
    QVERIFY(!restored.imported);
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 2);
    QCOMPARE(t.value("SELECT Navnet FROM HovedComp WHERE CompNr = 601").toString(),
             QString("Main engine"));
    // Only the kept copy of the replaced file remains beside the register.
    QCOMPARE(leftovers(t.folder()), QStringList{QFileInfo(firstKept).fileName()});
    QCOMPARE(QFile::permissions(t.data().path()), permissions);

    // A second backup of the same day replaces the first; a second restore in the same
    // second keeps what it replaced under a name of its own, next to the first kept copy.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());
    QVERIFY(
        createBackup(t.data(), destination.path(), "Northern Star", QDate(2024, 3, 5), {}, &made)
            .ok());
    const QByteArray firstKeptBytes = readFile(firstKept);
    const QString secondKept = keptRegisterFile(t.data().path(), "before-restore", when);
    // firstKept now exists, so the same moment yields the "-2" name.
    QCOMPARE(secondKept, firstKept + "-2");
    QVERIFY(
        restoreBackup(t.data(), t.data().path(), made.archivePath, secondKept, {}, &restored).ok());
    QCOMPARE(mainComponents(t), 0);
    // The second restore must not touch the first kept copy.
    QCOMPARE(readFile(firstKept), firstKeptBytes);
    // The first kept copy still holds 602 after 601 was deleted, so it has 1 row. The second was
    // kept after every row was deleted, so it has 0.
    for (const auto& [kept, components] : {std::pair{firstKept, 1}, std::pair{secondKept, 0}}) {
        TDataForm replaced;
        QVERIFY(replaced.open(kept).ok());
        QCOMPARE(scalarOf(replaced.db(), "SELECT count(*) FROM HovedComp").toInt(), components);
    }
}

// The register is grown with 6000 rows so that each createBackup lasts long enough for BatchWriter
// to commit during it.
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
        // The writer's committed count when createBackup is called.
        int committedBefore;
        // The count when createBackup returns.
        int committedAfter;
    };
    QList<Round> rounds;
    {
        BatchWriter writer(t.data().path());
        // QTRY_VERIFY polls until the writer has committed once or failed, up to its default five
        // seconds, so the backups start with writes under way.
        QTRY_VERIFY(writer.committed() > 0 || !writer.error().isEmpty());
        // Days 1 and 2 give two archive names, so the second backup does not replace the first.
        for (int day = 1; day <= 2; ++day) {
            const int before = writer.committed();
            BackupOutcome made;
            const Status created = createBackup(t.data(), destination.path(), "Northern Star",
                                                QDate(2024, 3, day), {}, &made);
            QVERIFY2(created.ok(), qPrintable(created.message()));
            rounds << Round{made.archivePath, before, writer.committed()};
        }
        // Checked before the scope ends, where the writer's destructor stops it and joins its
        // thread.
        QVERIFY2(writer.error().isEmpty(), qPrintable(writer.error()));
    }
    bool wroteDuringABackup = false;
    for (const Round& round : rounds) {
        wroteDuringABackup = wroteDuringABackup || round.committedAfter > round.committedBefore;
        // Each archive is restored into a fresh register of its own.
        TestDatabase restored;
        RestoreOutcome outcome;
        QVERIFY(restoreInto(restored, round.archive, &outcome).ok());
        QSqlQuery batches(restored.db());
        QVERIFY(batches.exec("SELECT Navnet, count(*) FROM HovedComp GROUP BY Navnet"));
        int inSnapshot = 0;
        while (batches.next()) {
            // A batch only partly in the snapshot would show fewer than 10 rows under its name.
            QVERIFY2(batches.value(1).toInt() == 10,
                     qPrintable(QString("%1 holds %2 of its 10 rows")
                                    .arg(batches.value(0).toString())
                                    .arg(batches.value(1).toInt())));
            ++inSnapshot;
        }
        // Every batch committed before the backup began is in; the snapshot is of one moment
        // during it (a batch may be counted just after its commit).
        QVERIFY(inSnapshot >= round.committedBefore);
        // With before 4 and after 7, the snapshot may hold 4 to 8 batches.
        QVERIFY(inSnapshot <= round.committedAfter + 1);
    }
    // Without a commit during some backup, the checks above say nothing about a snapshot taken
    // during writes.
    QVERIFY2(wroteDuringABackup, "no batch was committed while a backup ran");
}

// A failure of -1 asks only that some failure be reported. No branch below writes the archive for
// "missing", so that row restores from a path with no file.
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
    QTest::newRow("register in use") << "in use" << int(RestoreOutcome::Failure::InUse);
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

    QString archive = work.filePath("test_Quorvel.bak");
    // Another connection reads the register while the restore would replace it.
    std::optional<restore_test::OtherReader> other;
    // Restores the good archive while a second connection holds the register open.
    if (kind == "in use") {
        archive = made.archivePath;
        other.emplace(t.data().path());
        QVERIFY(other->reading());
    } else if (kind == "truncated") {
        // Keeps the first half of the bytes.
        writeFile(archive, good.left(good.size() / 2));
    } else if (kind == "damaged") {
        // Flips the bits of 64 bytes starting one third of the way in.
        QByteArray bytes = good;
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        writeFile(archive, bytes);
    } else if (kind == "garbage") {
        writeFile(archive, QByteArray(4096, 'x'));
    } else if (kind == "foreign") {
        writeFile(work.filePath("notes.txt"), "ship's notes");
        // A well-formed archive that holds only a text file.
        packFiles({work.filePath("notes.txt")}, archive);
    } else if (kind == "two databases") {
        QDir(work.path()).mkpath("a");
        QDir(work.path()).mkpath("b");
        QFile::copy(t.data().path(), work.filePath("a/Quorvel.db"));
        QFile::copy(t.data().path(), work.filePath("b/Quorvel.db"));
        // Two copies of the register, both named Quorvel.db, packed from different folders.
        packFiles({work.filePath("a/Quorvel.db"), work.filePath("b/Quorvel.db")}, archive);
    } else if (kind == "not a database") {
        QDir(work.path()).mkpath("c");
        // A file named Quorvel.db that holds 8192 'q' bytes and is no SQLite database.
        writeFile(work.filePath("c/Quorvel.db"), QByteArray(8192, 'q'));
        packFiles({work.filePath("c/Quorvel.db")}, archive);
    }

    // The register's bytes before the restore, compared with its bytes after it.
    const QByteArray before = readFile(t.data().path());
    QVERIFY(!before.isEmpty());
    RestoreOutcome outcome;
    const Status status = restoreInto(t, archive, &outcome);
    QVERIFY(!status.ok());
    QVERIFY(!status.message().isEmpty());
    QVERIFY(outcome.failure != RestoreOutcome::Failure::None);
    if (failure >= 0)
        QCOMPARE(int(outcome.failure), failure);
    if (kind != "in use") // the other reader keeps the -wal; the file alone is not the register
        QCOMPARE(readFile(t.data().path()), before);
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 1);
    // A refused restore must leave no scratch files or kept copies.
    QCOMPARE(leftovers(t.folder()), QStringList{});
}

void TestBackupCommands::earlierProgramsArchiveIsImported() {
    TestDatabase t;
    QTemporaryDir work;
    const QString mdb = work.filePath("Quorvel.mdb");
    // Needs QUORVEL_SOURCE_DIR set. Otherwise the copy fails and so does the test.
    QVERIFY(QFile::copy(
        qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/import/fixtures/current.mdb", mdb));
    const QString archive = work.filePath("Old_1-2-2020_Quorvel.bak");
    packFiles({mdb}, archive);

    RestoreOutcome outcome;
    const Status status = restoreInto(t, archive, &outcome);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QVERIFY(outcome.imported);
    QVERIFY(t.data().isOpen());
    QVERIFY(mainComponents(t) > 0);
    const QStringList left = leftovers(t.folder());
    // Only the before-restore copy stays. Its time stamp comes from the clock, so only the prefix
    // is checked.
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith("Quorvel.db.before-restore-"), qPrintable(left.first()));
}

// "ok" answers yes without bringing a volume back, so the restore asks again. In the third row
// volume 2 is asked for, "ok" leaves it away, and the second question's "bring" returns it, giving
// asked {2, 2}.
void TestBackupCommands::missingVolumes_data() {
    QTest::addColumn<QList<int>>("missing");  // volumes taken away before the restore
    QTest::addColumn<QStringList>("answers"); // OK, OK with the volumes brought back, Cancel
    QTest::addColumn<bool>("askable");        // whether anyone is there to ask
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<int>("failure");
    using F = RestoreOutcome::Failure;
    QTest::newRow("all there: nobody is asked")
        << QList<int>{} << QStringList{} << true << QList<int>{} << int(F::None);
    QTest::newRow("one missing, the user gives up")
        << QList<int>{3} << QStringList{"cancel"} << true << QList<int>{3} << int(F::Cancelled);
    QTest::newRow("one missing, brought after a second request")
        << QList<int>{2} << QStringList{"ok", "bring"} << true << QList<int>{2, 2} << int(F::None);
    QTest::newRow("one missing, nobody to ask")
        << QList<int>{2} << QStringList{} << false << QList<int>{} << int(F::MissingVolume);
}

void TestBackupCommands::missingVolumes() {
    QFETCH(QList<int>, missing);
    QFETCH(QStringList, answers);
    QFETCH(bool, askable);
    QFETCH(QList<int>, asked);
    QFETCH(int, failure);
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    QTemporaryDir work;
    // The split archive holds the one component. The delete after it lets the count show whether
    // the restore took effect: 1 if it did, 0 if not.
    const QString archive = splitArchive(t, work.path());
    QVERIFY(!archive.isEmpty());
    // Volume .003 must exist, so the archive spans at least three volumes.
    QVERIFY(QFileInfo::exists(splitVolume(work.path(), 3)));
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());
    const auto volume = [&](int number) { return splitVolume(work.path(), number); };
    // Renamed with ".away" so the "bring" answer can put them back.
    for (int number : missing)
        QVERIFY(QFile::rename(volume(number), volume(number) + ".away"));

    QList<int> questions;
    ArchiveHooks hooks;
    // When nobody can be asked, needVolume stays empty, and the restore fails with MissingVolume
    // and a message naming the missing volume's path.
    if (askable)
        hooks.needVolume = [&](int number) {
            questions << number;
            // Bounded: a question asked more often than the answers given is a loop.
            const QString answer = answers.value(questions.size() - 1, "cancel");
            if (answer == "bring")
                for (int away : missing)
                    QFile::rename(volume(away) + ".away", volume(away));
            return answer != "cancel";
        };
    RestoreOutcome outcome;
    const Status status = restoreInto(t, archive, &outcome, hooks);
    QCOMPARE(questions, asked);
    QCOMPARE(int(outcome.failure), failure);
    QCOMPARE(mainComponents(t), failure == int(RestoreOutcome::Failure::None) ? 1 : 0);
    if (failure == int(RestoreOutcome::Failure::MissingVolume))
        QVERIFY2(status.message().contains(volume(missing.first())), qPrintable(status.message()));
}

// %1 takes a process ID. Ended runs' scratch is removed, a running process's scratch stays, names
// without an ID go only when old, and a file carrying a folder's name, the crew's own file and the
// register all stay.
void TestBackupCommands::leftoversOfEndedRuns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("owner"); // "ended", "running" or "none" (an older name)
    QTest::addColumn<int>("ageHours");
    QTest::addColumn<bool>("removed");
    QTest::newRow("backup of an ended run")
        << ".quorvel-backup-%1-a1B2c3" << true << "ended" << 0 << true;
    QTest::newRow("restore of an ended run")
        << ".quorvel-restore-%1-a1B2c3" << true << "ended" << 0 << true;
    QTest::newRow("import of an ended run")
        << "Quorvel.db.%1-a1B2c3.part" << false << "ended" << 0 << true;
    QTest::newRow("its journal") << "Quorvel.db.%1-a1B2c3.part-wal" << false << "ended" << 0
                                 << true;
    QTest::newRow("backup of a running one")
        << ".quorvel-backup-%1-a1B2c3" << true << "running" << 0 << false;
    QTest::newRow("import of a running one")
        << "Quorvel.db.%1-a1B2c3.part" << false << "running" << 0 << false;
    QTest::newRow("older name, two days old")
        << ".quorvel-backup-a1B2c3" << true << "none" << 48 << true;
    QTest::newRow("older name, an hour old")
        << ".quorvel-restore-a1B2c3" << true << "none" << 1 << false;
    QTest::newRow("a file named like a folder")
        << ".quorvel-backup-%1-a1B2c3" << false << "ended" << 0 << false;
    QTest::newRow("the crew's own file") << "notes.part" << false << "none" << 48 << false;
    QTest::newRow("the register") << "Quorvel.db" << false << "none" << 48 << false;
}

void TestBackupCommands::leftoversOfEndedRuns() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, owner);
    QFETCH(int, ageHours);
    QFETCH(bool, removed);
    // Static, so one ended process serves every row. It runs "true", keeps that process's ID and
    // waits for it to exit. If it cannot start, the ID is 0 and QVERIFY fails.
    static const qint64 ended = [] {
        QProcess process;
        process.start("true", {});
        const qint64 pid = process.waitForStarted() ? process.processId() : 0;
        process.waitForFinished();
        return pid;
    }();
    QVERIFY(ended > 0);
    // "running" uses this test process's own ID, which is alive while removeLeftovers runs.
    if (owner == "ended")
        name = name.arg(ended);
    else if (owner == "running")
        name = name.arg(QCoreApplication::applicationPid());
    QTemporaryDir data;
    const QString path = data.filePath(name);
    if (folder) {
        QVERIFY(QDir().mkpath(path + "/inner"));
        writeFile(path + "/inner/Quorvel.db", "copy");
    } else {
        writeFile(path, "part");
    }
    // "now" is the file's modification time plus ageHours, so 48 gives an age of 172800 seconds
    // without any waiting.
    const QDateTime now = QFileInfo(path).lastModified().addSecs(qint64(ageHours) * 3600);
    const QStringList gone = runscratch::removeLeftovers(data.path(), now);
    // removeLeftovers returns the names it removed.
    QCOMPARE(gone, removed ? QStringList{name} : QStringList{});
    QCOMPARE(QFileInfo::exists(path), !removed);
}

// A second backup of the same day starts while the first is half written: each writes its
// own file, and the one that finishes last leaves its whole archive.
void TestBackupCommands::twoBackupsAtOnceLeaveTheLastWhole() {
    TestDatabase first;
    first.insert("HovedComp", {"CompNr", "Navnet"}, {1, "first"});
    // 3000 rows make the first backup long enough to report progress between 0 and 100.
    QVERIFY(sql::run(first.db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 3000) INSERT INTO Spesifikasjoner (UnderKompNr, "
                                 "DivInfo) SELECT i, hex(randomblob(150)) FROM n")
                .ok());
    TestDatabase second;
    second.insert("HovedComp", {"CompNr", "Navnet"}, {1, "second"});
    QTemporaryDir folder;
    const QDate day(2024, 3, 5);
    bool secondRan = false;
    ArchiveHooks hooks;
    // On the first report strictly between 0 and 100, the second backup runs to the end inside the
    // first's progress callback.
    hooks.progress = [&](qint64 percent, qint64, const QString&) {
        if (percent > 0 && percent < 100 && !secondRan) {
            secondRan = true;
            BackupOutcome made;
            const Status status = createBackup(second.data(), folder.path(), "V", day, {}, &made);
            if (!status)
                qWarning() << "the second backup failed:" << status.message();
        }
        return true;
    };
    BackupOutcome made;
    const Status status = createBackup(first.data(), folder.path(), "V", day, hooks, &made);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QVERIFY(secondRan);
    // One file under the shared name and no scratch files left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"V_5-3-2024_Quorvel.bak"});
    TestDatabase restored;
    RestoreOutcome outcome;
    const Status back = restoreBackup(
        restored.data(), restored.data().path(), made.archivePath,
        keptRegisterFile(restored.data().path(), "before-restore", QDateTime::currentDateTime()),
        {}, &outcome);
    QVERIFY2(back.ok(), qPrintable(back.message()));
    // The first backup finished after the second, so its register with "first" is the one left.
    QCOMPARE(restored.value("SELECT Navnet FROM HovedComp WHERE CompNr = 1").toString(),
             QString("first"));
}

// A run killed while writing leaves its reserved file and volumes; the next backup removes
// them, but neither a file that a run still writes nor names that are not ours.
void TestBackupCommands::archivesOfKilledRunsAreRemoved() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {1, "one"});
    QTemporaryDir folder;
    QString error;
    // Holds a reservation as a running backup would. Its file must survive the clean-up.
    const ArchiveReservation running =
        reserveArchiveName(folder.filePath("V_5-3-2024_Quorvel.bak"), &error);
    QVERIFY2(!running.name.isEmpty(), qPrintable(error));
    // Names of a killed run: ".~", vessel and date, a dash and an eight-character tag, then ".bak"
    // or a volume number.
    for (const char* killed :
         {".~V_4-3-2024_Quorvel-k1lled00.bak", ".~V_4-3-2024_Quorvel-k1lled00.002",
          ".~V_4-3-2024_Quorvel-k1lled00.003"})
        writeFile(folder.filePath(killed), "cut");
    // Names that differ from that pattern and must stay.
    const QStringList others{".~V-ABCDEFGH.bak", ".~V-abcdefgh.txt", ".~notes.bak",
                             "V-abcdefgh.bak"};
    for (const QString& other : others)
        writeFile(folder.filePath(other), "kept");

    BackupOutcome made;
    const Status status = createBackup(t.data(), folder.path(), "V", QDate(2024, 3, 5), {}, &made);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QStringList expected = others;
    expected << QFileInfo(running.name).fileName() << "V_5-3-2024_Quorvel.bak";
    expected.sort();
    // Expected: the other names, the reserved file and the new archive, with the killed run's
    // three files gone.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// "by date" keeps 10-1-2020 over 9-1-2020 with keep 2, although "V_9" sorts after "V_10" as text.
// Volumes .002 and .004 go with their .bak, and "V2" counts as another vessel. A folder named like
// a volume stays and counts as one failure.
void TestBackupCommands::retention_data() {
    QTest::addColumn<QStringList>("files"); // "dir:" marks a folder with a file in it
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("failures");
    const QString today = "V_5-3-2024_Quorvel.bak";
    QTest::newRow("by date, not by name")
        << QStringList{today, "V_9-1-2020_Quorvel.bak", "V_10-1-2020_Quorvel.bak"} << 2
        << QStringList{"V_10-1-2020_Quorvel.bak", today} << 0;
    QTest::newRow("dated later by a wrong clock")
        << QStringList{today, "V_1-1-2099_Quorvel.bak"} << 1 << QStringList{today} << 0;
    QTest::newRow("volumes go with their archive, gaps too")
        << QStringList{today, "V_1-1-2020_Quorvel.bak", "V_1-1-2020_Quorvel.002",
                       "V_1-1-2020_Quorvel.004"}
        << 1 << QStringList{today} << 0;
    QTest::newRow("other vessels stay")
        << QStringList{today, "W_1-1-2020_Quorvel.bak", "V2_1-1-2020_Quorvel.bak"} << 1
        << QStringList{"V2_1-1-2020_Quorvel.bak", today, "W_1-1-2020_Quorvel.bak"} << 0;
    QTest::newRow("a volume that cannot be removed")
        << QStringList{today, "V_1-1-2020_Quorvel.bak", "dir:V_1-1-2020_Quorvel.002"} << 1
        << QStringList{"V_1-1-2020_Quorvel.002", today} << 1;
}

void TestBackupCommands::retention() {
    QFETCH(QStringList, files);
    QFETCH(int, keep);
    QFETCH(QStringList, remaining);
    QFETCH(int, failures);
    QTemporaryDir folder;
    for (const QString& file : files) {
        if (file.startsWith("dir:"))
            QVERIFY(QDir(folder.path()).mkpath(file.mid(4) + "/inside"));
        else
            writeFile(folder.filePath(file), "x");
    }
    // Today's archive is named as the current one and stays, even when a wrongly dated archive
    // claims 2099.
    const RetentionOutcome outcome =
        removeOldArchives(folder.path(), "V", keep, "V_5-3-2024_Quorvel.bak");
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             remaining);
    QCOMPARE(outcome.failed.size(), failures);
    // Each failure message names the path it concerns.
    for (const QString& failed : outcome.failed)
        QVERIFY2(failed.contains(folder.path()), qPrintable(failed));
}

// 1000 bytes are needed, so 999 free in "data" moves the snapshot to "temp". A plain file at
// "file" means no folder can be made there.
void TestBackupCommands::snapshotGoesWhereThereIsRoom_data() {
    QTest::addColumn<QStringList>("places"); // "file" is a place where no folder can be made
    QTest::addColumn<QList<qint64>>("free");
    QTest::addColumn<int>("chosen"); // -1: none
    QTest::newRow("room beside the database")
        << QStringList{"data", "temp"} << QList<qint64>{2000, 2000} << 0;
    QTest::newRow("data folder full")
        << QStringList{"data", "temp"} << QList<qint64>{999, 2000} << 1;
    QTest::newRow("no folder can be made")
        << QStringList{"file", "temp"} << QList<qint64>{2000, 2000} << 1;
    QTest::newRow("no room anywhere") << QStringList{"data", "temp"} << QList<qint64>{10, 10} << -1;
}

void TestBackupCommands::snapshotGoesWhereThereIsRoom() {
    QFETCH(QStringList, places);
    QFETCH(QList<qint64>, free);
    QFETCH(int, chosen);
    QTemporaryDir root;
    QHash<QString, qint64> space;
    QStringList folders;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QString folder = root.filePath(places[i]);
        if (places[i] == "file")
            writeFile(folder, "not a folder");
        else
            QVERIFY(QDir().mkpath(folder));
        space[folder] = free[i];
        folders << folder;
    }
    QString error;
    // Candidates are tried in the order given. The lambda answers from the hash, so no real disk
    // space is read.
    const auto scratch = makeSnapshotScratch(
        folders, 1000, [&](const QString& folder) { return space.value(folder); }, &error);
    if (chosen < 0) {
        QVERIFY(!scratch);
        // When no place fits, the error names every candidate folder.
        for (const QString& folder : folders)
            QVERIFY2(error.contains(folder), qPrintable(error));
        return;
    }
    QVERIFY2(scratch, qPrintable(error));
    // The scratch is made directly inside the chosen folder.
    QCOMPARE(QFileInfo(scratch->path()).absolutePath(), folders[chosen]);
}

// Expands to a main that runs the tests under a QCoreApplication. The definitions after it are of
// members already declared.
QTEST_GUILESS_MAIN(TestBackupCommands)
void TestBackupCommands::nightlyNote_data() {
    QTest::addColumn<int>("successHoursAgo"); // -1: never
    QTest::addColumn<int>("failureHoursAgo"); // -1: never
    QTest::addColumn<QString>("note");
    QTest::newRow("not in use") << -1 << -1 << "";
    QTest::newRow("last night") << 9 << -1 << "";
    QTest::newRow("just within a day") << 23 << -1 << "";
    QTest::newRow("overdue") << 25 << -1 << "The last nightly backup was made on 04.03.2024 08:00.";
    QTest::newRow("failed after a success")
        << 33 << 9 << "The nightly backup failed on 05.03.2024 00:00: disk full";
    QTest::newRow("failed, never succeeded") << -1 << 9 << "failed on 05.03.2024 00:00";
    QTest::newRow("failure mended since") << 2 << 9 << "";
}

void TestBackupCommands::nightlyNote() {
    QFETCH(int, successHoursAgo);
    QFETCH(int, failureHoursAgo);
    QFETCH(QString, note);
    QTemporaryDir folder;
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));
    if (successHoursAgo >= 0)
        QVERIFY(
            recordNightlyRun(folder.path(), now.addSecs(-3600 * successHoursAgo), Status::success())
                .ok());
    if (failureHoursAgo >= 0)
        QVERIFY(recordNightlyRun(folder.path(), now.addSecs(-3600 * failureHoursAgo),
                                 Status::failure("disk full"))
                    .ok());

    // A note must contain the expected text and also name the systemctl command for the timer's
    // status.
    const QString shown = nightlyBackupNote(readNightlyStamp(folder.path()), now);
    if (note.isEmpty())
        QCOMPARE(shown, QString());
    else
        QVERIFY2(shown.contains(note) && shown.contains("systemctl --user status quorvel-backup"),
                 qPrintable(shown));
}

void TestBackupCommands::nightlyTimerEnabledByItsLink() {
    // Test mode keeps this below the test's own configuration folder.
    const QString wants = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/systemd/user/timers.target.wants";
    // Cleared first, so the check starts with no link, and again at the end, so later runs start
    // clean.
    QDir(wants).removeRecursively();
    QVERIFY(!nightlyTimerEnabled());
    QTemporaryDir units;
    archive_test::writeFile(units.filePath("quorvel-backup.timer"), "[Timer]\n");
    QVERIFY(QDir().mkpath(wants));
    // The timer counts as enabled once a link to its unit file sits in the wants folder.
    QVERIFY(QFile::link(units.filePath("quorvel-backup.timer"), wants + "/quorvel-backup.timer"));
    QVERIFY(nightlyTimerEnabled());
    QDir(wants).removeRecursively();
}

#include "tst_backupcommands.moc"
