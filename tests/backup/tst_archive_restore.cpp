// Restore: where stored names land, which files each mode writes, volumes, events.

#include "ArchiveBytes.h"
#include "TBackupFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace archive_test;
using namespace quorvel::backup;

namespace {

// The date in every single-file archive. It is also the "same date" in the restore mode cases.
const std::int32_t kStoredDate = dosDate(2022, 6, 15, 12, 0, 0);

// Every file below folder, relative to it.
QStringList filesBelow(const QString& folder) {
    // Hidden is included so that dot files are counted too.
    return entriesBelow(folder, QDir::Files | QDir::Hidden);
}

// Uses the same argument order as the shared helper, with the date fixed.
QByteArray oneFileArchive(const QByteArray& storedName, const QByteArray& data) {
    return archive_test::oneFileArchive(storedName, data, kStoredDate);
}

} // namespace

class TestArchiveRestore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void placesStoredNames_data();
    void placesStoredNames();
    void restoresFullNamesWithoutTargetFolder();
    void restoresChunksAndDates();
    void skipsTheFileIdList();
    void restoreModes_data();
    void restoreModes();
    void eventsMayRenameAndSkip();
    void followsVolumes();
    void asksForMissingVolumes();
    void roundTripsThroughBackup();

private:
    QTemporaryDir dir_;
    QString sandbox_;
    QString target_;
    int caseNumber_ = 0;
};

void TestArchiveRestore::initTestCase() {
    QVERIFY(dir_.isValid());
    // DOS date-times carry no time zone. Fixing TZ to UTC and calling tzset makes conversions to
    // and from file times match on every machine.
    qputenv("TZ", "UTC");
    tzset();
}

void TestArchiveRestore::init() {
    // QtTest runs init before each test function and each data row, so every case gets a fresh
    // sandbox with an empty target folder.
    sandbox_ = dir_.filePath(QString("case%1").arg(++caseNumber_));
    target_ = sandbox_ + "/target";
    QVERIFY(QDir().mkpath(target_));
}

void TestArchiveRestore::placesStoredNames_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QString>("expected"); // below the target folder; empty: refused
    // Without full path only the last name part is kept. With it the folders are kept and the
    // drive is dropped.
    QTest::newRow("windows name") << QByteArray("c:\\a\\b\\f.mdb") << false << "f.mdb";
    QTest::newRow("windows full") << QByteArray("c:\\a\\b\\f.mdb") << true << "a/b/f.mdb";
    QTest::newRow("unix name") << QByteArray("/home/crew/q.db") << false << "q.db";
    QTest::newRow("unix full") << QByteArray("/home/crew/q.db") << true << "home/crew/q.db";
    // Single-dot parts are dropped from the path.
    QTest::newRow("dot parts") << QByteArray("c:\\a\\.\\b\\f") << true << "a/b/f";
    // The stored 8-bit byte must come back as the two-byte UTF-8 name given here.
    QTest::newRow("8-bit name") << QByteArray("c:\\d\\\xf8l.txt") << false
                                << QString::fromUtf8("\xc3\xb8l.txt");
    // No writer stores a climbing name: it is refused even where only the file part is used.
    QTest::newRow("climbing, name only") << QByteArray("c:\\a\\..\\..\\evil") << false << "";
    QTest::newRow("climbing full") << QByteArray("c:\\a\\..\\..\\evil") << true << "";
    QTest::newRow("relative climb") << QByteArray("../../evil") << true << "";
    // Mixing both separators must not hide the climb.
    QTest::newRow("mixed separators") << QByteArray("a/..\\../evil") << true << "";
    QTest::newRow("dot dot name") << QByteArray("c:\\x\\..") << false << "";
    QTest::newRow("folder only") << QByteArray("c:\\dir\\") << false << "";
    QTest::newRow("drive only") << QByteArray("c:") << true << "";
    // The explicit length keeps the zero byte and the "x" after it inside the name.
    QTest::newRow("zero byte") << QByteArray("c:\\..\0x", 7) << false << "";
    // The computer and share names become ordinary folders below the target.
    QTest::newRow("computer name, full")
        << QByteArray("\\\\server\\share\\e.txt") << true << "server/share/e.txt";
}

void TestArchiveRestore::placesStoredNames() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, fullPath);
    QFETCH(QString, expected);
    const QString archive = sandbox_ + "/a.bak";
    writeFile(archive, oneFileArchive(stored, "payload"));
    TBackupFile restore;
    restore.RestoreFullPath = fullPath;
    QList<int> errors;
    restore.OnError = [&](std::int32_t code, const std::string&) { errors << code; };
    // The restore's result is kept, then a fresh object runs Test on the same archive.
    const bool restored = restore.Restore(str(archive), str(target_));
    // Test refuses every name a restore refuses.
    TBackupFile test;
    test.OnError = [](std::int32_t, const std::string&) {};
    QCOMPARE(test.Test(str(archive)), !expected.isEmpty());
    if (expected.isEmpty()) {
        QVERIFY(!restored);
        QCOMPARE(errors, QList<int>{1});
        QCOMPARE(test.ErrorCode(), 1);
        // A refused name leaves only the archive in the sandbox: no file and no folder is created.
        QCOMPARE(filesBelow(sandbox_), QStringList{"a.bak"});
    } else {
        QVERIFY(restored);
        QVERIFY(errors.isEmpty());
        // Exactly one file appears, at the expected place, holding the payload.
        QCOMPARE(filesBelow(target_), QStringList{expected});
        QCOMPARE(readFile(target_ + "/" + expected), QByteArray("payload"));
    }
}

// Without a target folder the stored full name is used, found by its real spelling: stored
// names are lower case, the folders on disk need not be.
void TestArchiveRestore::restoresFullNamesWithoutTargetFolder() {
    QVERIFY(QDir(target_).mkpath("Mixed/Case"));
    writeFile(target_ + "/Mixed/Case/Data.DB", "old");
    // An absolute path in lower case that names the existing mixed-case file.
    const QByteArray stored = (target_ + "/mixed/case/data.db").toLower().toUtf8();
    writeFile(sandbox_ + "/a.bak", oneFileArchive(stored, "new"));
    TBackupFile restore;
    // An empty target folder means the stored full name is used as it stands.
    QVERIFY(restore.Restore(str(sandbox_ + "/a.bak"), ""));
    // The existing file is overwritten in place, with no lower-case copy created beside it.
    QCOMPARE(filesBelow(target_), QStringList{"Mixed/Case/Data.DB"});
    QCOMPARE(readFile(target_ + "/Mixed/Case/Data.DB"), QByteArray("new"));

    // A drive or another computer means nothing here.
    for (const QByteArray& stored :
         {QByteArray("c:\\windows\\f.txt"), QByteArray("\\\\server\\share\\f.txt")}) {
        writeFile(sandbox_ + "/b.bak", oneFileArchive(stored, "x"));
        // Drive and computer names are refused with code 1, and ErrorFile gives the stored name
        // unchanged.
        QVERIFY(!restore.Restore(str(sandbox_ + "/b.bak"), ""));
        QCOMPARE(restore.ErrorCode(), 1);
        QCOMPARE(restore.ErrorFile(), stored.toStdString());
    }
    // Nothing may appear under the root either.
    QVERIFY(!QFile::exists("/server/share/f.txt"));
}

// Chunks as the other platform writes them: 16384 bytes in one chunk, 16385 in two, stored
// pieces, an empty file; every file gets its stored date.
void TestArchiveRestore::restoresChunksAndDates() {
    const QByteArray exact = textBytes(16384);
    const QByteArray oneMore = textBytes(16385);
    const QByteArray random = randomBytes(16384, 5);
    ArchiveBytes archive;
    // The total is 16384 + 16385 + 16384 + 0 = 49153 bytes over four files. Every date uses even
    // seconds because DOS times keep seconds in steps of two.
    archive.header("Test", 3 * 16384 + 1, 4)
        .entry("c:\\q\\exact.txt", dosDate(2001, 1, 1, 1, 1, 2))
        .marker()
        .compressed(exact)
        .int32(0)
        .entry("c:\\q\\onemore.txt", dosDate(2002, 2, 2, 2, 2, 2))
        .marker()
        .compressed(oneMore.left(16384))
        .compressed(oneMore.right(1))
        .int32(0)
        .entry("c:\\q\\random.bin", dosDate(2003, 3, 3, 3, 3, 4))
        .marker()
        .stored(random)
        .int32(0)
        .entry("c:\\q\\empty.dat", dosDate(1995, 5, 5, 5, 5, 6))
        .marker()
        .int32(0)
        .end();
    archive.save(sandbox_ + "/a.bak");
    TBackupFile restore;
    QVERIFY(restore.Restore(str(sandbox_ + "/a.bak"), str(target_)));
    // The empty file counts as done as well.
    QCOMPARE(restore.FilesDone(), 4);
    QCOMPARE(readFile(target_ + "/exact.txt"), exact);
    QCOMPARE(readFile(target_ + "/onemore.txt"), oneMore);
    QCOMPARE(readFile(target_ + "/random.bin"), random);
    QVERIFY(QFileInfo::exists(target_ + "/empty.dat"));
    QCOMPARE(QFileInfo(target_ + "/empty.dat").size(), 0);
    QCOMPARE(fileDate(target_ + "/exact.txt"), dosDate(2001, 1, 1, 1, 1, 2));
    QCOMPARE(fileDate(target_ + "/onemore.txt"), dosDate(2002, 2, 2, 2, 2, 2));
    QCOMPARE(fileDate(target_ + "/random.bin"), dosDate(2003, 3, 3, 3, 3, 4));
    QCOMPARE(fileDate(target_ + "/empty.dat"), dosDate(1995, 5, 5, 5, 5, 6));
}

void TestArchiveRestore::skipsTheFileIdList() {
    // One list line, ending in CR LF.
    const QByteArray list = "c:\\q\\f.txt\t12345=4\r\n";
    // The total counts the list's bytes plus the 4 bytes of "data".
    ArchiveBytes()
        .header("", 4 + std::int32_t(list.size()), 1)
        .entry("FILE:LIST", kStoredDate)
        .dataBlock(list)
        .entry("c:\\q\\f.txt", kStoredDate)
        .dataBlock("data")
        .end()
        .save(sandbox_ + "/a.bak");
    TBackupFile restore;
    QStringList asked;
    restore.OnRestoreFile = [&](std::string& name, std::int32_t, bool&) {
        asked << QString::fromStdString(name);
    };
    QVERIFY(restore.Restore(str(sandbox_ + "/a.bak"), str(target_)));
    // The FILE:LIST entry creates no file and raises no OnRestoreFile call. Only f.txt is asked
    // about.
    QCOMPARE(filesBelow(target_), QStringList{"f.txt"});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(restore.FilesDone(), 1);
}

void TestArchiveRestore::restoreModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("targetDate"); // 0: no target file
    QTest::addColumn<bool>("written");
    // These dates lie before and after kStoredDate's 2022.
    const int older = dosDate(2020, 1, 1, 0, 0, 0);
    const int newer = dosDate(2023, 1, 1, 0, 0, 0);
    // Each flag tells whether the archive's file is written when the target is missing, older, of
    // the same date or newer.
    const struct {
        const char* name;
        TRestoreMode mode;
        bool missing, older, same, newer;
    } modes[] = {
        {"rmAll", TRestoreMode::rmAll, true, true, true, true},
        {"rmNoOverwrite", TRestoreMode::rmNoOverwrite, true, false, false, false},
        {"rmNewer", TRestoreMode::rmNewer, true, true, false, false},
        {"rmExisting", TRestoreMode::rmExisting, false, true, true, true},
        {"rmExistingNewer", TRestoreMode::rmExistingNewer, false, true, false, false},
    };
    for (const auto& m : modes) {
        QTest::addRow("%s, missing", m.name) << int(m.mode) << 0 << m.missing;
        QTest::addRow("%s, older", m.name) << int(m.mode) << older << m.older;
        QTest::addRow("%s, same date", m.name) << int(m.mode) << int(kStoredDate) << m.same;
        QTest::addRow("%s, newer", m.name) << int(m.mode) << newer << m.newer;
    }
}

void TestArchiveRestore::restoreModes() {
    QFETCH(int, mode);
    QFETCH(int, targetDate);
    QFETCH(bool, written);
    const QString target = target_ + "/f.txt";
    // Creates the target file and gives it the row's date. A date of 0 leaves it absent.
    if (targetDate != 0) {
        writeFile(target, "on disk");
        setFileDate(target, targetDate);
    }
    writeFile(sandbox_ + "/a.bak", oneFileArchive("c:\\q\\f.txt", "from archive"));
    TBackupFile restore;
    restore.RestoreMode = TRestoreMode(mode);
    // Restore succeeds even when the mode skips the file. Only FilesDone shows whether it was
    // written.
    QVERIFY(restore.Restore(str(sandbox_ + "/a.bak"), str(target_)));
    QCOMPARE(restore.FilesDone(), written ? 1 : 0);
    // The file exists afterwards if it was written or was already there.
    QCOMPARE(QFileInfo::exists(target), written || targetDate != 0);
    if (written) {
        QCOMPARE(readFile(target), QByteArray("from archive"));
        QCOMPARE(fileDate(target), kStoredDate);
    } else if (targetDate != 0) {
        QCOMPARE(readFile(target), QByteArray("on disk"));
        QCOMPARE(fileDate(target), targetDate);
    }
}

void TestArchiveRestore::eventsMayRenameAndSkip() {
    ArchiveBytes()
        .header("", 2, 2)
        .entry("c:\\q\\keep.txt", kStoredDate)
        .dataBlock("k")
        .entry("c:\\q\\skip.txt", kStoredDate)
        .dataBlock("s")
        .end()
        .save(sandbox_ + "/a.bak");
    TBackupFile restore;
    QList<int> dates;
    // The handler renames a file by assigning to name and skips one by clearing doRestore. The
    // date it receives is the stored one.
    restore.OnRestoreFile = [&](std::string& name, std::int32_t date, bool& doRestore) {
        dates << date;
        if (name.ends_with("keep.txt"))
            name = str(target_ + "/sub/renamed.txt");
        else
            doRestore = false;
    };
    QStringList finished;
    // Each finished file comes with a non-null stream.
    restore.OnFileRestored = [&](std::string& name, std::FILE* stream) {
        QVERIFY(stream != nullptr);
        finished << QString::fromStdString(name);
    };
    QVERIFY(restore.Restore(str(sandbox_ + "/a.bak"), str(target_)));
    QCOMPARE(dates, (QList<int>{kStoredDate, kStoredDate}));
    // The skipped file never reaches OnFileRestored.
    QCOMPARE(finished, QStringList{target_ + "/sub/renamed.txt"});
    QCOMPARE(filesBelow(target_), QStringList{"sub/renamed.txt"});
}

// A file split over three volumes, then a file that starts on the last one.
void TestArchiveRestore::followsVolumes() {
    // 3 * 16384 + 20000 = 69152 bytes. The last piece, from 65536 on, is 3616 bytes long. The
    // header adds 2 for "hi".
    const QByteArray data = randomBytes(3 * 16384, 9) + textBytes(20000);
    ArchiveBytes()
        .header("", std::int32_t(data.size()) + 2, 2)
        .entry("c:\\q\\big.bin", kStoredDate)
        .marker()
        .stored(data.left(16384))
        .int32(0)
        .volumeSwitch(2)
        .save(sandbox_ + "/set.bak");
    ArchiveBytes()
        .marker()
        .stored(data.mid(16384, 16384))
        .stored(data.mid(32768, 16384))
        .int32(0)
        .volumeSwitch(3)
        .save(sandbox_ + "/set.002");
    // The third volume goes on with a marker of its own, and then a new file begins there.
    ArchiveBytes()
        .marker()
        .compressed(data.mid(49152, 16384))
        .compressed(data.mid(65536))
        .int32(0)
        .entry("c:\\q\\small.txt", dosDate(2011, 1, 1, 0, 0, 0))
        .dataBlock("hi")
        .end()
        .save(sandbox_ + "/set.003");
    TBackupFile restore;
    QList<int> disks;
    restore.OnNeedDisk = [&](std::uint16_t disk, bool&) { disks << disk; };
    QStringList finished;
    restore.OnFileRestored = [&](std::string& name, std::FILE*) {
        finished << QString::fromStdString(name);
    };
    QVERIFY(restore.Restore(str(sandbox_ + "/set.bak"), str(target_)));
    QCOMPARE(disks, QList<int>{}); // every volume lies beside the first: nobody is asked
    QCOMPARE(readFile(target_ + "/big.bin"), data);
    QCOMPARE(fileDate(target_ + "/big.bin"), kStoredDate);
    QCOMPARE(readFile(target_ + "/small.txt"), QByteArray("hi"));
    QCOMPARE(finished.count(target_ + "/big.bin"), 3); // once for each volume's part
    QCOMPARE(restore.FilesDone(), 2);

    std::vector<TArchiveEntryInfo> entries;
    // Given an entry list, Test fills in per-file information as well.
    QVERIFY(restore.Test(str(sandbox_ + "/set.bak"), &entries));
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries[0].size, std::uint64_t(data.size()));
    // The file has 1 + 2 + 2 chunks across the three volumes.
    QCOMPARE(entries[0].chunks, 5u);
    QCOMPARE(entries[0].lastVolume, 3);
    QCOMPARE(entries[1].firstVolume, 3);
}

void TestArchiveRestore::asksForMissingVolumes() {
    ArchiveBytes()
        .header("", 2, 1)
        .entry("c:\\q\\f.txt", kStoredDate)
        .marker()
        .stored("a")
        .int32(0)
        .volumeSwitch(2)
        .save(sandbox_ + "/set.bak");
    // The second volume's bytes, written only when the prompt handler asks for it.
    const QByteArray second = ArchiveBytes().marker().stored("b").int32(0).end().bytes();

    // The prompt's text; the user inserts the disk on the second request.
    TBackupFile restore;
    QStringList prompts;
    // The first prompt finds no file, so the restore asks again. The disk appears on the second
    // request.
    restore.OnVolumePrompt = [&](const std::string& text) {
        prompts << QString::fromStdString(text);
        if (prompts.size() == 2)
            writeFile(sandbox_ + "/set.002", second);
        return true;
    };
    QVERIFY(restore.Restore(str(sandbox_ + "/set.bak"), str(target_)));
    QCOMPARE(prompts, QStringList(2, "Please insert disk 2 and click OK to continue."));
    // The parts from both volumes are joined in order.
    QCOMPARE(readFile(target_ + "/f.txt"), QByteArray("ab"));

    // Cancel: false, and no error to report.
    QVERIFY(QFile::remove(sandbox_ + "/set.002"));
    // Clearing continueWork in OnNeedDisk cancels the restore.
    restore.OnNeedDisk = [](std::uint16_t, bool& continueWork) { continueWork = false; };
    bool errorReported = false;
    restore.OnError = [&](std::int32_t, const std::string&) { errorReported = true; };
    QVERIFY(!restore.Restore(str(sandbox_ + "/set.bak"), str(target_)));
    // A cancel returns false with ErrorCode 0, no OnError call and no busy state, yet it still
    // names the missing volume.
    QCOMPARE(restore.ErrorCode(), 0);
    QVERIFY(!errorReported);
    QVERIFY(!restore.Busy());
    QCOMPARE(restore.MissingVolume(), str(sandbox_ + "/set.002"));

    // Nobody to ask: the restore ends at once and names the volume.
    TBackupFile unattended;
    QVERIFY(!unattended.Restore(str(sandbox_ + "/set.bak"), str(target_)));
    QCOMPARE(unattended.ErrorCode(), 0);
    QCOMPARE(unattended.MissingVolume(), str(sandbox_ + "/set.002"));

    // A missing archive: false at once, no message.
    QVERIFY(!restore.Restore(str(sandbox_ + "/none.bak"), str(target_)));
    QVERIFY(!errorReported);
}

void TestArchiveRestore::roundTripsThroughBackup() {
    const QString source = sandbox_ + "/Source";
    QVERIFY(QDir(source).mkpath("Sub"));
    // About 270000 bytes with MaxSize 30000 must span several volumes, and r.003 proves there are
    // at least three.
    const QByteArray big = textBytes(200000) + randomBytes(70000, 4);
    writeFile(source + "/Big.bin", big);
    writeFile(source + "/Sub/Empty.txt", {});
    setFileDate(source + "/Big.bin", dosDate(2019, 9, 9, 9, 9, 8));
    TBackupFile backup;
    backup.MaxSize = 30000;
    // The source pattern must take in the Sub folder, as the restored empty file shows.
    QVERIFY(backup.Backup({str(source + "/* /s")}, str(sandbox_ + "/r.bak")));
    QVERIFY(QFile::exists(sandbox_ + "/r.003"));
    backup.RestoreFullPath = true;
    QVERIFY(backup.Restore(str(sandbox_ + "/r.bak"), str(target_)));
    // Names are stored in lower case. With RestoreFullPath the absolute source path is rebuilt
    // below the target.
    const QString below = target_ + (sandbox_ + "/source").toLower();
    QCOMPARE(readFile(below + "/big.bin"), big);
    // The even seconds survive the round trip through the DOS date.
    QCOMPARE(fileDate(below + "/big.bin"), dosDate(2019, 9, 9, 9, 9, 8));
    QVERIFY(QFileInfo::exists(below + "/sub/empty.txt"));
}

QTEST_GUILESS_MAIN(TestArchiveRestore)
#include "tst_archive_restore.moc"
