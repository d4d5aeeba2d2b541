/*
 * Runs the separate backup tool, whose path comes from QUORVEL_BACKUP_TOOL, through QProcess and
 * checks its exit codes, output and the files it leaves behind. Each test builds a register with
 * TestDatabase and closes it so the tool can use the data folder. It then runs the tool with
 * --data-dir and reopens or inspects the result. The codes checked are 0 on success, 2 for bad
 * arguments, 3 for a missing archive, database, folder or volume, and 1 for an unreadable archive
 * or a held folder. Restores killed at random moments must leave either the old register or the
 * new one, and later runs must remove scratch folders that dead runs left behind.
 */
#include "../backup/ArchiveBytes.h"
#include "RestoreArchives.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "backup/NightlyBackup.h"
#include "data/DataFolderLock.h"
#include "data/Sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QTest>

namespace {

// The default code of -1 is what runTool returns when the tool does not finish in time.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A run that does not end within `boundMs` is killed and answers code -1.
Run runTool(const QStringList& args, int boundMs = 60000) {
    QProcess tool;
    tool.start(QUORVEL_BACKUP_TOOL, args);
    // Both streams are read only after the process has ended, and decoded as UTF-8.
    if (!tool.waitForFinished(boundMs))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Only files, sorted by name; with a single archive in the folder, first() is that archive.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A register of some megabytes, so that a restore of it takes long enough to be cut short
// in each of its phases; `marker` tells this database from another.
void fillRegister(TestDatabase& t, const QString& marker) {
    // Row CompNr 1 carries the marker that markerAtNextStart reads back.
    t.insert("HovedComp", {"CompNr", "Navnet"}, {1, marker});
    // The recursive query counts from 1 to 20000 and inserts one Spesifikasjoner row per number,
    // each holding 150 random bytes as 300 hex characters, about 6 MB of text in all.
    QVERIFY(sql::run(t.db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 20000) INSERT INTO Spesifikasjoner (UnderKompNr, DivInfo) "
                             "SELECT i, hex(randomblob(150)) FROM n")
                .ok());
    // Closing the register leaves its file free for the tool and for the byte copies taken from
    // it.
    t.data().LukkDatabaser();
}

// The database a program would find in `folder` at its next start: it opens as ours, its
// integrity check passes, and its marker names which register it is.
QString markerAtNextStart(const QString& folder) {
    TDataForm data;
    // A failed open comes back as text rather than a test failure, so the caller can put it into
    // its own message.
    if (Status status = data.open(QDir(folder).filePath("Quorvel.db")); !status)
        return "not openable: " + status.message();
    // Any answer other than "ok" from SQLite's integrity check counts as damage.
    const QVariant check = scalarOf(data.db(), "PRAGMA integrity_check");
    if (check.toString() != "ok")
        return "damaged: " + check.toString();
    return scalarOf(data.db(), "SELECT Navnet FROM HovedComp WHERE CompNr = 1").toString();
}

} // namespace

class TestBackupTool : public QObject {
    Q_OBJECT

private slots:
    void usageAndMissingFiles();
    void createKeepListRestore();
    void nightlyRunTakesSettingsAndNotesItsOutcome_data();
    void nightlyRunTakesSettingsAndNotesItsOutcome();
    void killedRestoreLeavesOldOrNewDatabase();
    void missingVolumeEndsTheRestore();
    void restoresWhereTheRegisterIsMissingOrDamaged_data();
    void restoresWhereTheRegisterIsMissingOrDamaged();
    void runsRemoveWhatKilledRunsLeft();
};

void TestBackupTool::usageAndMissingFiles() {
    QTemporaryDir empty;
    // Malformed argument lists end with code 2 before any file is touched.
    QCOMPARE(runTool({}).code, 2);
    QCOMPARE(runTool({"create"}).code, 2);
    QCOMPARE(runTool({"copy", "x"}).code, 2);
    QCOMPARE(runTool({"restore", "--keep", "2", "x"}).code, 2);
    // A --keep of 0 is refused with code 2, like a missing argument.
    QCOMPARE(runTool({"create", "--keep", "0", empty.path()}).code, 2);
    // The nightly run takes its folder from the settings only.
    QCOMPARE(runTool({"nightly", empty.path()}).code, 2);
    QCOMPARE(runTool({"nightly", "--keep", "2"}).code, 2);
    // A missing archive or missing database gives code 3; an existing file that is not an archive
    // gives code 1.
    QCOMPARE(runTool({"list", empty.filePath("none.bak")}).code, 3);
    QCOMPARE(runTool({"restore", "--data-dir", empty.path(), empty.filePath("none.bak")}).code, 3);
    // A data folder without a database: nothing to back up.
    QCOMPARE(runTool({"create", "--data-dir", empty.path(), empty.path()}).code, 3);
    archive_test::writeFile(empty.filePath("garbage.bak"), QByteArray(100, 'x'));
    QCOMPARE(runTool({"list", empty.filePath("garbage.bak")}).code, 1);
}

void TestBackupTool::createKeepListRestore() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    {
        // The settings are written in their own scope, so QSettings writes them to disk when it is
        // destroyed, before the tool reads them.
        QSettings ini(QDir(t.folder()).filePath("Quorvel.ini"), QSettings::IniFormat);
        ini.setValue("VesselName", "Sea Wolf");
    }
    QTemporaryDir backups;
    // Older archives: by date, 9-1 is older than 10-1 although its name sorts after it.
    for (const char* name : {"Sea Wolf_1-1-2020_Quorvel.bak", "Sea Wolf_1-1-2020_Quorvel.002",
                             "Sea Wolf_9-1-2020_Quorvel.bak", "Sea Wolf_10-1-2020_Quorvel.bak",
                             "Other_1-1-2019_Quorvel.bak"})
        archive_test::writeFile(backups.filePath(name), "old");

    // With --keep 2, the new archive and Sea Wolf_10-1-2020 remain. The 1-1 and 9-1 archives go,
    // and so does the .002 volume of 1-1, while the other vessel's archive is left alone.
    const Run created =
        runTool({"create", "--data-dir", t.folder(), "--keep", "2", backups.path()});
    QVERIFY2(created.code == 0, qPrintable(created.err));
    // The expected name carries today's date in d-M-yyyy form.
    const QString today =
        QStringLiteral("Sea Wolf_%1_Quorvel.bak").arg(QDate::currentDate().toString("d-M-yyyy"));
    QCOMPARE(filesIn(backups.path()),
             (QStringList{"Other_1-1-2019_Quorvel.bak", "Sea Wolf_10-1-2020_Quorvel.bak", today}));

    const Run listed = runTool({"list", backups.filePath(today)});
    QCOMPARE(listed.code, 0);
    // The listing must show a quorvel.db entry followed by a tab.
    QVERIFY2(listed.out.contains("quorvel.db\t"), qPrintable(listed.out));

    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());
    t.data().LukkDatabaser();
    {
        // The program holds the data folder: the tool refuses and changes nothing.
        DataFolderLock program(t.folder());
        QVERIFY(program.acquire().ok());
        // The file's bytes before and after the refused restore must be identical.
        const QByteArray before = archive_test::readFile(t.data().path());
        const Run refused = runTool({"restore", "--data-dir", t.folder(), backups.filePath(today)});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains("already open"), qPrintable(refused.err));
        QCOMPARE(archive_test::readFile(t.data().path()), before);
    }
    // Once the lock's scope has closed, the same restore succeeds and the deleted row comes back.
    const Run restored = runTool({"restore", "--data-dir", t.folder(), backups.filePath(today)});
    QVERIFY2(restored.code == 0, qPrintable(restored.err));
    // AapneDB reopens the register that was closed before the restore.
    QVERIFY(t.data().AapneDB().ok());
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 1);
}

void TestBackupTool::nightlyRunTakesSettingsAndNotesItsOutcome_data() {
    QTest::addColumn<QString>("folder"); // "@" stands for an existing folder of backups
    QTest::addColumn<QString>("keep");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("archives"); // in the folder of backups afterwards
    QTest::addColumn<QString>("failure");
    // With keep 1, only the new archive remains; with no BackupKeep, the old one stays too, making
    // two.
    QTest::newRow("kept from the settings") << "@"
                                            << "1" << 0 << 1 << "";
    QTest::newRow("all kept") << "@"
                              << "" << 0 << 2 << "";
    // Without a folder the run fails with code 2, and the old archive is the only file left.
    QTest::newRow("no folder set") << ""
                                   << "1" << 2 << 1 << "no BackupFolder";
    QTest::newRow("folder gone") << "@/gone"
                                 << "" << 3 << 1 << "does not exist";
}

void TestBackupTool::nightlyRunTakesSettingsAndNotesItsOutcome() {
    QFETCH(QString, folder);
    QFETCH(QString, keep);
    QFETCH(int, code);
    QFETCH(int, archives);
    QFETCH(QString, failure);
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    t.data().LukkDatabaser();
    QTemporaryDir backups;
    archive_test::writeFile(backups.filePath("MV Demo_1-1-2020_Quorvel.bak"), "old");
    {
        QSettings ini(QDir(t.folder()).filePath("Quorvel.ini"), QSettings::IniFormat);
        if (!folder.isEmpty())
            ini.setValue("BackupFolder", folder.replace("@", backups.path()));
        if (!keep.isEmpty())
            ini.setValue("BackupKeep", keep);
    }
    // Set one second back, so that a stamp written within the same second still compares as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const Run run = runTool({"nightly", "--data-dir", t.folder()});
    QVERIFY2(run.code == code, qPrintable(run.err));
    QCOMPARE(filesIn(backups.path()).size(), archives);
    // On success only lastSuccess is set; on failure only lastFailure is set, together with the
    // failure text.
    const NightlyStamp stamp = readNightlyStamp(t.folder());
    if (failure.isEmpty()) {
        QVERIFY(stamp.lastSuccess >= before);
        QVERIFY(!stamp.lastFailure.isValid());
    } else {
        QVERIFY(stamp.lastFailure >= before);
        QVERIFY(!stamp.lastSuccess.isValid());
        QVERIFY2(stamp.failure.contains(failure), qPrintable(stamp.failure));
    }
}

void TestBackupTool::killedRestoreLeavesOldOrNewDatabase() {
    TestDatabase older;
    fillRegister(older, "old");
    TestDatabase newer;
    fillRegister(newer, "new");
    QTemporaryDir backups;
    // The archive comes from the newer register, while every restore target starts with the older
    // register's bytes.
    QCOMPARE(runTool({"create", "--data-dir", newer.folder(), backups.path()}).code, 0);
    const QString archive = QDir(backups.path()).filePath(filesIn(backups.path()).first());
    const QByteArray oldBytes = archive_test::readFile(older.data().path());

    // How long a whole restore takes, start of the tool included: kills fall within it.
    QTemporaryDir timed;
    archive_test::writeFile(timed.filePath("Quorvel.db"), oldBytes);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runTool({"restore", "--data-dir", timed.path(), archive}).code, 0);
    const int wholeRun = int(clock.elapsed());
    QCOMPARE(markerAtNextStart(timed.path()), QString("new"));

    // The seed goes into every failure message and into the summary, so a bad run can be repeated
    // with the same delays.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QMap<QString, int> found;
    QTemporaryDir folder;
    QString killed;
    for (int run = 0; run < 12; ++run) {
        const QString data = folder.filePath(QString::number(run));
        QVERIFY(QDir().mkpath(data));
        archive_test::writeFile(QDir(data).filePath("Quorvel.db"), oldBytes);
        // bounded(n) gives 0 to n-1, so adding 1 lets the delay reach wholeRun itself; for
        // example, 800 ms gives 0 to 800.
        const int delay = random.bounded(wholeRun + 1);
        QProcess tool;
        tool.start(QUORVEL_BACKUP_TOOL, {"restore", "--data-dir", data, archive});
        QVERIFY(tool.waitForStarted());
        // A run that ends before the delay is not killed and should leave "new"; killed keeps the
        // folder of the last run that was cut short.
        if (!tool.waitForFinished(delay)) {
            killed = data;
            tool.kill();
            QVERIFY(tool.waitForFinished());
        }
        const QString marker = markerAtNextStart(data);
        QVERIFY2(marker == "old" || marker == "new",
                 qPrintable(QString("seed %1, run %2, kill after %3 ms: %4")
                                .arg(seed)
                                .arg(run)
                                .arg(delay)
                                .arg(marker)));
        ++found[marker];
    }
    qInfo() << "restores killed at random moments left" << found << "(seed" << seed << ")";

    // What a killed run left behind (its lock, its scratch files) does not stop the next.
    QVERIFY(!killed.isEmpty());
    const Run again = runTool({"restore", "--data-dir", killed, archive});
    QVERIFY2(again.code == 0, qPrintable(again.err));
    QCOMPARE(markerAtNextStart(killed), QString("new"));
}

void TestBackupTool::missingVolumeEndsTheRestore() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {1, "old"});
    QTemporaryDir work;
    // The register is split into volumes and volume 2 is deleted, so the restore will need a
    // volume that is not there.
    const QString archive = restore_test::splitArchive(t, work.path());
    QVERIFY(!archive.isEmpty());
    const QString second = restore_test::splitVolume(work.path(), 2);
    QVERIFY(QFile::remove(second));
    t.data().LukkDatabaser();
    const QByteArray before = archive_test::readFile(t.data().path());

    // Nobody is there to bring the volume: the tool ends at once, naming it.
    const Run run = runTool({"restore", "--data-dir", t.folder(), archive}, 20000);
    QCOMPARE(run.code, 3);
    QVERIFY2(run.err.contains(second), qPrintable(run.err));
    QCOMPARE(archive_test::readFile(t.data().path()), before);
    // The data folder is free again for the program.
    DataFolderLock program(t.folder());
    // The tool has ended, so acquiring the folder's lock must succeed.
    QVERIFY(program.acquire().ok());
}

void TestBackupTool::restoresWhereTheRegisterIsMissingOrDamaged_data() {
    QTest::addColumn<QByteArray>("present"); // the file in the register's place; null: none
    // QByteArray() is null, so the "missing" row writes no file; the check below uses isNull, not
    // isEmpty.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("this is no database");
}

void TestBackupTool::restoresWhereTheRegisterIsMissingOrDamaged() {
    QFETCH(QByteArray, present);
    TestDatabase source;
    fillRegister(source, "restored");
    QTemporaryDir backups;
    QCOMPARE(runTool({"create", "--data-dir", source.folder(), backups.path()}).code, 0);
    const QString archive = QDir(backups.path()).filePath(filesIn(backups.path()).first());

    QTemporaryDir data;
    const QString database = data.filePath("Quorvel.db");
    if (!present.isNull())
        archive_test::writeFile(database, present);
    const Run run = runTool({"restore", "--data-dir", data.path(), archive});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(markerAtNextStart(data.path()), QString("restored"));
    // A damaged register is kept aside under a dated name.
    QStringList kept = QDir(data.path()).entryList({"Quorvel.db.damaged-*"}, QDir::Files);
    if (present.isNull()) {
        QCOMPARE(kept, QStringList{});
        return;
    }
    QCOMPARE(kept.size(), 1);
    // The tool's output names the full path of the kept file.
    QVERIFY2(run.out.contains("kept as " + data.filePath(kept.first())), qPrintable(run.out));
    // The kept file holds exactly the damaged bytes that were there before.
    QCOMPARE(archive_test::readFile(data.filePath(kept.first())), present);
}

void TestBackupTool::runsRemoveWhatKilledRunsLeft() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {1, "kept"});
    t.data().LukkDatabaser();
    // Starting and waiting for "true" yields a process id that no longer runs, used in names that
    // stand for killed runs.
    QProcess ended;
    ended.start("true", {});
    QVERIFY(ended.waitForStarted());
    const qint64 gone = ended.processId();
    QVERIFY(ended.waitForFinished());
    // The test process's own id stands for a live run, whose folder must survive.
    const QString mine = QString::number(QCoreApplication::applicationPid());
    const QStringList killed{".quorvel-backup-" + QString::number(gone) + "-abc123",
                             ".quorvel-restore-" + QString::number(gone) + "-abc123"};
    const QString running = ".quorvel-backup-" + mine + "-abc123"; // a live run's
    // Each hidden folder holds a Quorvel.db file, as a run's scratch copy would.
    for (const QString& name : killed + QStringList{running}) {
        QVERIFY(QDir(t.folder()).mkpath(name));
        archive_test::writeFile(QDir(t.folder()).filePath(name + "/Quorvel.db"), "copy");
    }
    QTemporaryDir backups;
    for (const char* command : {"create", "restore"}) {
        // The restore step takes the archive that the create step has just made.
        const QString target = command == QLatin1String("create")
                                   ? backups.path()
                                   : QDir(backups.path()).filePath(filesIn(backups.path()).first());
        const Run run = runTool({command, "--data-dir", t.folder(), target});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList hidden =
            QDir(t.folder()).entryList({".quorvel-*"}, QDir::Dirs | QDir::Hidden);
        // After each run, only the live run's folder remains.
        QCOMPARE(hidden, QStringList{running});
        for (const QString& name : killed)
            QVERIFY(QDir(t.folder()).mkpath(name)); // left again for the restore
    }
}

// No widgets are used here, so a core application is enough.
QTEST_GUILESS_MAIN(TestBackupTool)
#include "tst_backuptool.moc"
