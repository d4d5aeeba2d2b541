// A failed restore: the file it was replacing stays as it was, every file that was not
// restored is an error naming it, and nothing is written over the archive or through links.

#include "ArchiveBytes.h"
#include "TBackupFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace archive_test;
using namespace quorvel::backup;

namespace {

// Builds small archives with the ArchiveBytes helpers, restores them with TBackupFile through
// restore(), and then checks the target folder to show what a failed restore leaves behind. init()
// gives every test function and every data row a fresh caseN sandbox with an empty target
// subfolder, while dir_ lives for the whole run. restore() copies the result, error code, error
// file and reason into an Outcome, records each code passed to OnError, and answers OnNeedDisk by
// looking for the numbered volume beside the archive. FileSizeLimit makes file writes fail as they
// would on a full disk, but only while it exists.
const std::int32_t kDate = dosDate(2022, 6, 15, 12, 0, 0);

// Hidden and system entries are listed too, so anything a failed restore leaves behind shows up in
// the comparisons, even if its name starts with a dot.
QStringList entriesBelow(const QString& folder) {
    return archive_test::entriesBelow(folder, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Every archive built this way carries the same fixed entry date, kDate.
QByteArray oneFileArchive(const QByteArray& storedName, const QByteArray& data) {
    return archive_test::oneFileArchive(storedName, data, kDate);
}

// Files may grow to `bytes` only while it lives: a full disk, without needing one.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of killing the
    // test process. Only the soft limit is lowered, and the hard limit is copied unchanged from
    // old_.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the limits saved at construction. SIGXFSZ stays ignored afterwards.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // Holds the limits read at construction, so the destructor can restore them.
    rlimit old_{};
};

// The results of one Restore call. reported lists each OnError code in the order it arrived, so a
// test can demand exactly one report per failed file.
struct Outcome {
    bool result = false;
    int errorCode = 0;
    QString errorFile;
    QString errorReason;
    QList<int> reported;
};

// The lambdas capture outcome and archive by reference and are used only during the Restore call
// below. OnNeedDisk always looks for "a." plus a three-digit number in the archive's folder: disk
// 2 becomes a.002. If that file is missing, continueWork is false and the restore stops without an
// error code.
Outcome restore(const QString& archive, const QString& target, unsigned threads = 2,
                bool fullPath = false) {
    TBackupFile file;
    file.Threads = threads;
    file.RestoreFullPath = fullPath;
    Outcome outcome;
    file.OnError = [&](std::int32_t code, const std::string&) { outcome.reported << code; };
    file.OnNeedDisk = [&](std::uint16_t disk, bool& continueWork) {
        continueWork = QFile::exists(QFileInfo(archive).path() +
                                     QString("/a.%1").arg(disk, 3, 10, QChar('0')));
    };
    outcome.result = file.Restore(str(archive), str(target));
    outcome.errorCode = file.ErrorCode();
    outcome.errorFile = QString::fromStdString(file.ErrorFile());
    outcome.errorReason = QString::fromStdString(file.ErrorReason());
    return outcome;
}

} // namespace

// Each slot runs against its own sandbox, made by init().
class TestArchiveRestoreFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void everyFileNotRestoredIsAnError_data();
    void everyFileNotRestoredIsAnError();
    void neverWritesOverTheArchive_data();
    void neverWritesOverTheArchive();
    void doesNotFollowLinks();
    void keepsPermissionsOfTheReplacedFile();

private:
    // Shared by all cases. Each case works in its own caseN subfolder.
    QTemporaryDir dir_;
    QString sandbox_;
    QString target_;
    // Incremented by init() before each case, so folder names never repeat within a run.
    int caseNumber_ = 0;
};

void TestArchiveRestoreFailures::initTestCase() {
    QVERIFY(dir_.isValid());
}

void TestArchiveRestoreFailures::init() {
    // QtTest calls init() before every test function and before every data row, so each row gets a
    // new folder such as case1/target, then case2/target.
    sandbox_ = dir_.filePath(QString("case%1").arg(++caseNumber_));
    target_ = sandbox_ + "/target";
    QVERIFY(QDir().mkpath(target_));
}

// Three causes times two thread settings make six rows. A damaged chunk must give code 6, a full
// disk code 1, and a missing volume code 0, because OnNeedDisk declines to continue.
void TestArchiveRestoreFailures::failureKeepsTheOldFile_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("errorCode"); // 0: cancelled without an error
    QTest::addColumn<unsigned>("threads");
    for (unsigned threads : {0u, 2u}) {
        QTest::addRow("third chunk damaged, %u threads", threads) << "damaged" << 6 << threads;
        QTest::addRow("volume missing, %u threads", threads) << "volume" << 0 << threads;
        QTest::addRow("disk full, %u threads", threads) << "full" << 1 << threads;
    }
}

// A database of 140,000 bytes in the target folder; the archive's copy fails partway. The
// file restored before it is complete and stays restored.
void TestArchiveRestoreFailures::failureKeepsTheOldFile() {
    QFETCH(QString, cause);
    QFETCH(int, errorCode);
    QFETCH(unsigned, threads);
    // The old database is 140,000 bytes of text. The fresh copy is 20,000 random bytes plus
    // 120,000 upper-cased text bytes, also 140,000 in all.
    const QByteArray old = textBytes(140000);
    writeFile(target_ + "/quorvel.mdb", old);
    setFileDate(target_ + "/quorvel.mdb", dosDate(2021, 1, 1, 0, 0, 0));
    const QByteArray fresh = randomBytes(20000, 3) + textBytes(120000).toUpper();
    // The third 16384-byte chunk covers bytes 32768 to 49151. It is compressed and then byte 10 is
    // flipped with 0x5a, so it no longer decompresses.
    QByteArray corrupt = zlibStream(fresh.mid(32768, 16384), 9);
    corrupt[10] = char(corrupt[10] ^ 0x5a);

    ArchiveBytes archive;
    // The total of 140004 is the 4 bytes of "done" plus the 140000 bytes of quorvel.mdb, and there
    // are 2 files. before.txt is restored in full before the failing entry starts.
    archive.header("", 140004, 2).entry("c:\\db\\before.txt", kDate).dataBlock("done");
    archive.entry("c:\\db\\quorvel.mdb", kDate)
        .marker()
        .piece(fresh.left(16384))
        .piece(fresh.mid(16384, 16384));
    // Every cause first writes two good chunks. "damaged" then writes the broken third chunk.
    // "volume" switches to volume 2, which does not exist. "full" writes all remaining pieces at
    // 32768, 49152 and so on up to 131072, and the last piece holds 8928 bytes.
    if (cause == "damaged")
        archive.text(corrupt).int32(0).end();
    else if (cause == "volume")
        archive.int32(0).volumeSwitch(2);
    else {
        for (qsizetype at = 32768; at < fresh.size(); at += 16384)
            archive.piece(fresh.mid(at, 16384));
        archive.int32(0).end();
    }
    archive.save(sandbox_ + "/a.bak");

    Outcome outcome;
    if (cause == "full") {
        // The 40000-byte cap is far below the 140000 bytes the file needs, but above the 4 bytes
        // of before.txt. The limit ends with this block, so later reads in the test run without
        // it.
        const FileSizeLimit limit(40000);
        outcome = restore(sandbox_ + "/a.bak", target_, threads);
    } else {
        outcome = restore(sandbox_ + "/a.bak", target_, threads);
    }
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.errorCode, errorCode);
    // A cancelled restore (code 0) is not required to name a file.
    if (errorCode != 0)
        QCOMPARE(outcome.errorFile, target_ + "/quorvel.mdb");
    if (cause == "full")
        QCOMPARE(outcome.errorReason, QString::fromLocal8Bit(strerror(EFBIG)));
    // Both the content and the 2021 date of the old file must survive the failure.
    QCOMPARE(readFile(target_ + "/quorvel.mdb"), old);
    QCOMPARE(fileDate(target_ + "/quorvel.mdb"), dosDate(2021, 1, 1, 0, 0, 0));
    QCOMPARE(readFile(target_ + "/before.txt"), QByteArray("done"));
    // Only the two names may remain, so no partial copy of the new file is left in the folder.
    QCOMPARE(entriesBelow(target_), (QStringList{"before.txt", "quorvel.mdb"}));
}

void TestArchiveRestoreFailures::everyFileNotRestoredIsAnError_data() {
    QTest::addColumn<QByteArray>("stored");
    // The prepare column holds a kind ("file", "folder" or "read-only"), a space, and a path below
    // the target. An empty value prepares nothing.
    QTest::addColumn<QString>("prepare"); // what stands in the target folder first
    QTest::addColumn<QString>("reason");  // part of the reported reason
    // 300 bytes is longer than the 255-byte limit on one name in common Linux file systems, so
    // either the folder or the file name gets "File name too long".
    const QByteArray longPart(300, 'x');
    QTest::newRow("file where the folder goes") << QByteArray("c:\\sub\\f.txt") << "file sub"
                                                << "sub is not a folder";
    QTest::newRow("folder name too long") << QByteArray("c:\\" + longPart + "\\f.txt") << ""
                                          << "File name too long";
    QTest::newRow("file name too long") << QByteArray("c:\\d\\" + longPart) << "folder d"
                                        << "File name too long";
    QTest::newRow("folder where the file goes")
        << QByteArray("c:\\sub\\f.txt") << "folder sub/f.txt"
        << "Is a directory";
    QTest::newRow("read-only folder") << QByteArray("c:\\ro\\new\\f.txt") << "read-only ro"
                                      << "Permission denied";
}

void TestArchiveRestoreFailures::everyFileNotRestoredIsAnError() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, prepare);
    QFETCH(QString, reason);
    // For example, "folder sub/f.txt" gives what = "folder" and path = target/sub/f.txt. An empty
    // prepare gives an empty what, so no branch runs.
    const QString what = prepare.section(' ', 0, 0);
    const QString path = target_ + "/" + prepare.section(' ', 1);
    if (what == "file")
        writeFile(path, "in the way");
    else if (what == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (what == "read-only") {
        // Permission bits do not stop root, so this row could not fail as expected.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(path));
        // The owner may read and enter ro but not write to it, so creating ro/new fails.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }
    // The listing taken now is compared at the end: a refused file must not add or remove
    // anything.
    const QStringList before = entriesBelow(target_);
    writeFile(sandbox_ + "/a.bak", oneFileArchive(stored, "payload"));
    // With full paths the stored folders are rebuilt under the target, so c:\sub\f.txt is meant
    // for target/sub/f.txt.
    const Outcome outcome = restore(sandbox_ + "/a.bak", target_, 2, true);
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.errorCode, 1);
    // Exactly one OnError report, with code 1, for the one file that was not restored.
    QCOMPARE(outcome.reported, QList<int>{1});
    // The error file must end with the stored name's last part, the text after the final
    // backslash. That is "f.txt", or the 300 x characters in the long file-name row.
    QVERIFY2(
        outcome.errorFile.endsWith(QString::fromLatin1(stored.mid(stored.lastIndexOf('\\') + 1))),
        qPrintable(outcome.errorFile));
    QVERIFY2(outcome.errorReason.contains(reason), qPrintable(outcome.errorReason));
    QCOMPARE(entriesBelow(target_), before);
}

// Covers the archive's own name, a case variant of it, the next volume, and a volume number that
// does not exist on disk yet.
void TestArchiveRestoreFailures::neverWritesOverTheArchive_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("the archive") << QByteArray("c:\\x\\a.bak");
    QTest::newRow("the archive, other case") << QByteArray("c:\\x\\A.BAK");
    QTest::newRow("the next volume") << QByteArray("c:\\x\\a.002");
    QTest::newRow("a later volume") << QByteArray("c:\\x\\a.017");
}

// Extracting into the archive's own folder: the entry before the volume switch is named
// like the archive or one of its volumes.
void TestArchiveRestoreFailures::neverWritesOverTheArchive() {
    QFETCH(QByteArray, stored);
    // The entry named like the archive comes before later.txt, whose data is split into "la" in
    // this volume and "ter" in a.002.
    const QByteArray first = ArchiveBytes()
                                 .header("", 8, 2)
                                 .entry(stored, kDate)
                                 .dataBlock("evil")
                                 .entry("c:\\x\\later.txt", kDate)
                                 .marker()
                                 .stored("la")
                                 .int32(0)
                                 .volumeSwitch(2)
                                 .bytes();
    const QByteArray second = ArchiveBytes().marker().stored("ter").int32(0).end().bytes();
    writeFile(sandbox_ + "/a.bak", first);
    writeFile(sandbox_ + "/a.002", second);
    // The target here is the sandbox that holds a.bak and a.002, and names are reduced to their
    // file part. So the first entry would land on the archive or one of its volumes.
    const Outcome outcome = restore(sandbox_ + "/a.bak", sandbox_);
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.errorCode, 1);
    QVERIFY(outcome.errorReason.contains("archive"));
    QCOMPARE(readFile(sandbox_ + "/a.bak"), first);
    QCOMPARE(readFile(sandbox_ + "/a.002"), second);
    // The archive and its volume are unchanged, and later.txt is absent as well.
    QCOMPARE(entriesBelow(sandbox_), (QStringList{"a.002", "a.bak", "target"}));

    // Into another folder the same archive restores.
    QVERIFY(restore(sandbox_ + "/a.bak", target_).result);
    QCOMPARE(readFile(target_ + "/later.txt"), QByteArray("later"));
}

// Links already standing in the target folder: a file link is replaced by the restored file,
// a folder link is refused; nothing reaches the folder they point to.
void TestArchiveRestoreFailures::doesNotFollowLinks() {
    // outside/secret.txt is the place a followed link would reach. f.txt links to that file, and
    // sub links to the outside folder.
    const QString outside = sandbox_ + "/outside";
    QVERIFY(QDir().mkpath(outside));
    writeFile(outside + "/secret.txt", "secret");
    QVERIFY(QFile::link(outside + "/secret.txt", target_ + "/f.txt"));
    QVERIFY(QFile::link(outside, target_ + "/sub"));

    writeFile(sandbox_ + "/a.bak", oneFileArchive("c:\\q\\f.txt", "restored"));
    // Restored without full paths, c:\q\f.txt lands on target/f.txt, where the file link stands.
    QVERIFY(restore(sandbox_ + "/a.bak", target_).result);
    QVERIFY(!QFileInfo(target_ + "/f.txt").isSymLink());
    QCOMPARE(readFile(target_ + "/f.txt"), QByteArray("restored"));
    // The file behind the replaced link keeps its content.
    QCOMPARE(readFile(outside + "/secret.txt"), QByteArray("secret"));

    writeFile(sandbox_ + "/b.bak", oneFileArchive("c:\\sub\\g.txt", "escaped"));
    // With full paths, g.txt would go through the sub link into outside, so this restore must be
    // refused.
    const Outcome outcome = restore(sandbox_ + "/b.bak", target_, 2, true);
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.errorCode, 1);
    QCOMPARE(outcome.errorFile, target_ + "/sub/g.txt");
    QVERIFY(outcome.errorReason.contains("is a link"));
    // Nothing new appeared in the folder the link points to.
    QCOMPARE(entriesBelow(outside), QStringList{"secret.txt"});
}

void TestArchiveRestoreFailures::keepsPermissionsOfTheReplacedFile() {
    writeFile(target_ + "/run.sh", "old");
    // With Qt's flag values this mode is 0x7000 | 0x0040 = 0x7040.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target_ + "/run.sh", mode));
    writeFile(sandbox_ + "/a.bak", oneFileArchive("c:\\q\\run.sh", "new"));
    QVERIFY(restore(sandbox_ + "/a.bak", target_).result);
    QCOMPARE(readFile(target_ + "/run.sh"), QByteArray("new"));
    // The mask 0x7077 keeps the owner, group and other bits. It drops the 0x0700 "user" bits,
    // which describe the current user rather than the file's mode.
    QCOMPARE(QFile::permissions(target_ + "/run.sh") & 0x7077, mode & 0x7077);
}

QTEST_GUILESS_MAIN(TestArchiveRestoreFailures)
#include "tst_archive_restore_failures.moc"
