// quorvel-archive as scripts use it: exit codes, messages, and where extract writes.

#include "ArchiveBytes.h"
#include "ToolProcess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace archive_test;

namespace {

// Runs the archive command-line tool, whose path comes from QUORVEL_ARCHIVE_TOOL, through runTool,
// and checks exit codes, stdout and stderr text, and the files left on disk. The codes these tests
// expect are 0 for success, 1 when a file or the archive cannot be handled, 2 for usage errors and
// refused arguments, and 3 when a named file, archive or volume is missing. initTestCase builds
// the Source tree that createsListsTestsAndExtracts archives. Other tests write their own files
// under dir_, or in temporary folders of their own. ToolOptions can set the working folder, a user
// to run as, or a child setup step.
ToolRun archiveTool(const QStringList& args, const ToolOptions& options = {}) {
    return runTool(QStringLiteral(QUORVEL_ARCHIVE_TOOL), args, options);
}

} // namespace

// All slots share dir_, so each test uses file names that the others do not touch.
class TestArchiveTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createsListsTestsAndExtracts();
    void exitCodesAndMessages_data();
    void exitCodesAndMessages();
    void extractStaysInTheCurrentFolder();
    void messagesNameTheFile();
    void createRefusesCollidingNames();
    void listEscapesControlCharacters();
    void extractNeverWritesOverItsArchive();
    void createRefusesTheArchiveAsInput_data();
    void createRefusesTheArchiveAsInput();
    void failedCreateKeepsTheArchiveThatWasThere();

private:
    // Lives for the whole run and is not cleared between test functions.
    QTemporaryDir dir_;
};

void TestArchiveTool::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("Source/Sub"));
    // Data.bin is 150000 text bytes plus 60000 random bytes, 210000 in all. That size is what the
    // listing check below looks for.
    writeFile(dir_.filePath("Source/Data.bin"), textBytes(150000) + randomBytes(60000, 2));
    writeFile(dir_.filePath("Source/Sub/Notes.txt"), "notes");
}

void TestArchiveTool::createsListsTestsAndExtracts() {
    const QString archive = dir_.filePath("set.bak");
    // A 40000-byte volume size is well under the data, so the set must spill into set.002.
    const ToolRun create = archiveTool({"create", "--level", "fastest", "--volume-size", "40000",
                                        "--title", "Vessel", archive, dir_.filePath("Source")});
    QCOMPARE(create.code, 0);
    QVERIFY(QFile::exists(dir_.filePath("set.002")));

    const ToolRun list = archiveTool({"list", archive});
    QCOMPARE(list.code, 0);
    // The listing shows stored names as full, lower-cased paths.
    QVERIFY(list.out.contains(dir_.filePath("source/sub/notes.txt").toLower()));
    QVERIFY(list.out.contains("FILE:LIST"));
    // Matches a listing line that carries Data.bin's 210000-byte size.
    QVERIFY(list.out.contains(QRegularExpression(" 210000 +13 +1-\\d+ ")));

    const ToolRun test = archiveTool({"test", archive});
    QCOMPARE(test.code, 0);
    // Three entries: the FILE:LIST entry plus the two files.
    QVERIFY(test.out.contains(": OK, 3 entries"));

    const QString out = dir_.filePath("out");
    // Without --full-paths the files land directly in out, under lower-cased names and without the
    // Sub folder.
    QCOMPARE(archiveTool({"extract", archive, out}).code, 0);
    QCOMPARE(readFile(out + "/data.bin"), readFile(dir_.filePath("Source/Data.bin")));
    QCOMPARE(readFile(out + "/notes.txt"), QByteArray("notes"));
}

void TestArchiveTool::exitCodesAndMessages_data() {
    QTest::addColumn<QStringList>("args");
    // The rows share bad.bak. A row that supplies bytes rewrites it before running, and a row
    // without bytes leaves it alone.
    QTest::addColumn<QByteArray>("archive"); // written to bad.bak first when not empty
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString bad = dir_.filePath("bad.bak");
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << "usage:";
    QTest::newRow("unknown level") << QStringList{"create", "--level", "9", "x.bak", "y"}
                                   << QByteArray() << 2 << "unknown level 9";
    QTest::newRow("missing file") << QStringList{"create", dir_.filePath("m.bak"),
                                                 dir_.filePath("nothing")}
                                  << QByteArray() << 3 << "no such file or folder";
    QTest::newRow("missing archive")
        << QStringList{"test", dir_.filePath("none.bak")} << QByteArray() << 3 << "no such archive";
    QTest::newRow("damaged archive")
        << QStringList{"test", bad} << ArchiveBytes().int32(99).bytes() << 1
        << "Cannot read archive (damaged, or not a backup archive)";
    // "xyz" written as a compressed chunk cannot be inflated. The message starts with the path the
    // file was meant for.
    QTest::newRow("damaged stream")
        << QStringList{"extract", bad, dir_.filePath("x")}
        << ArchiveBytes()
               .header("", 3, 1)
               .entry("c:\\f.txt", 0)
               .marker()
               .text("xyz")
               .int32(0)
               .end()
               .bytes()
        << 1 << dir_.filePath("x/f.txt") + ": Compression error (a compressed chunk is damaged)";
    // The first volume ends with a switch to volume 2, and bad.002 is never written.
    QTest::newRow("missing volume") << QStringList{"extract", bad, dir_.filePath("y")}
                                    << ArchiveBytes()
                                           .header("", 3, 1)
                                           .entry("c:\\f.txt", 0)
                                           .marker()
                                           .int32(0)
                                           .volumeSwitch(2)
                                           .bytes()
                                    << 3 << "volume 2 is missing: " + dir_.filePath("bad.002");
}

void TestArchiveTool::exitCodesAndMessages() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, archive);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (!archive.isEmpty())
        writeFile(dir_.filePath("bad.bak"), archive);
    const ToolRun run = archiveTool(args);
    QCOMPARE(run.code, exitCode);
    // On failure, the whole stderr is printed.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// Without a folder, extract writes names into the current folder; --full-paths needs a
// folder, so no stored name leads outside a folder the user chose.
void TestArchiveTool::extractStaysInTheCurrentFolder() {
    const QString work = dir_.filePath("work");
    QVERIFY(QDir().mkpath(work));
    const QString elsewhere = dir_.filePath("Elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The stored name is the absolute, lower-cased path of Elsewhere/f.txt, so it begins with a
    // slash.
    const QByteArray stored = (elsewhere + "/f.txt").toLower().toUtf8();
    ArchiveBytes()
        .header("", 1, 1)
        .entry(stored, dosDate(2020, 1, 1, 0, 0, 0))
        .dataBlock("x")
        .end()
        .save(dir_.filePath("abs.bak"));
    // Without a target folder, only the file part is written, into the working folder.
    QCOMPARE(archiveTool({"extract", dir_.filePath("abs.bak")}, {.workingDir = work}).code, 0);
    QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{"f.txt"});
    QVERIFY(!QFile::exists(elsewhere + "/f.txt"));

    const ToolRun fullPaths =
        archiveTool({"extract", "--full-paths", dir_.filePath("abs.bak")}, {.workingDir = work});
    // Code 2: --full-paths without a folder is refused before anything is written.
    QCOMPARE(fullPaths.code, 2);
    QVERIFY(fullPaths.err.contains("--full-paths needs a target folder"));
    QVERIFY(!QFile::exists(elsewhere + "/f.txt"));

    QCOMPARE(archiveTool({"extract", "--full-paths", dir_.filePath("abs.bak"), "below"},
                         {.workingDir = work})
                 .code,
             0);
    // The relative folder "below" is taken from the working folder, and the absolute stored path
    // is placed under it: work/below/…/elsewhere/f.txt.
    QCOMPARE(readFile(work + "/below" + QString::fromUtf8(stored)), QByteArray("x"));
}

// Every failure names the file and the problem: an unreadable file given to create, a folder
// that extract cannot create.
void TestArchiveTool::messagesNameTheFile() {
    QTemporaryDir open; // others may enter it, so the unprivileged run can too
    QVERIFY(open.isValid());
    // In Qt's permission flags 0x7777 sets every read, write and execute bit, so another account
    // can enter and write here.
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
    const QString source = open.filePath("cr");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QFile::setPermissions(source, QFileDevice::Permissions(0x7777)));
    writeFile(source + "/a.txt", "a");
    writeFile(source + "/b.txt", "b");
    // With only WriteOwner set, no one but root can read b.txt, so create fails on it.
    QVERIFY(QFile::setPermissions(source + "/b.txt", QFileDevice::WriteOwner));
    const ToolRun create =
        archiveTool({"create", source + "/x.bak", source + "/a.txt", source + "/b.txt"},
                    {.asUserFrom = open.path()});
    // a.txt is readable, yet the run still exits with 1 because of b.txt.
    QCOMPARE(create.code, 1);
    QVERIFY2(create.err.contains(source + "/b.txt: Cannot read file (Permission denied)"),
             qPrintable(create.err));

    // A file stands where extract --full-paths needs a folder.
    const QString out = open.filePath("out");
    QVERIFY(QDir().mkpath(out));
    // A plain file q stands where extract needs the folder q for c:\q\f.txt.
    writeFile(out + "/q", "in the way");
    writeFile(open.filePath("q.bak"), oneFileArchive("c:\\q\\f.txt", "x", 0));
    const ToolRun extract = archiveTool({"extract", "--full-paths", open.filePath("q.bak"), out});
    QCOMPARE(extract.code, 1);
    QVERIFY2(
        extract.err.contains(out + "/q/f.txt: Cannot read file (" + out + "/q is not a folder)"),
        qPrintable(extract.err));
}

void TestArchiveTool::createRefusesCollidingNames() {
    const QString folder = dir_.filePath("collide");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/README.txt", "upper");
    writeFile(folder + "/readme.txt", "lower");
    // README.txt and readme.txt lower-case to the same stored name, so the run is refused and no
    // archive is written.
    const ToolRun refused = archiveTool({"create", dir_.filePath("collide.bak"), folder});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains(folder +
                                  "/readme.txt: Cannot read file (it would be stored under "
                                  "the same name as " +
                                  folder + "/README.txt"),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(dir_.filePath("collide.bak")));

    const ToolRun renamed =
        archiveTool({"create", "--rename", dir_.filePath("collide.bak"), folder});
    QCOMPARE(renamed.code, 0);
    QVERIFY2(renamed.err.contains(folder + "/readme.txt: stored as " + folder.toLower() +
                                  "/readme~2.txt"),
             qPrintable(renamed.err));
    const QString out = dir_.filePath("collide-out");
    QCOMPARE(archiveTool({"extract", dir_.filePath("collide.bak"), out}).code, 0);
    // Both files come back: README.txt's data as readme.txt and readme.txt's data as readme~2.txt.
    QCOMPARE(readFile(out + "/readme.txt"), QByteArray("upper"));
    QCOMPARE(readFile(out + "/readme~2.txt"), QByteArray("lower"));
}

void TestArchiveTool::listEscapesControlCharacters() {
    // The stored name holds raw ESC, BEL and 0x9d bytes.
    writeFile(dir_.filePath("hostile.bak"),
              oneFileArchive("c:\\x\\\x1b[2Jevil\x07\x9d.txt", "x", 0));
    const ToolRun list = archiveTool({"list", dir_.filePath("hostile.bak")});
    QCOMPARE(list.code, 0);
    // Each control byte is listed as \x and two hex digits. The backslashes that separate folders
    // stay single.
    QVERIFY2(list.out.contains("c:\\x\\\\x1b[2Jevil\\x07\\x9d.txt"), qPrintable(list.out));
    // None of the raw control characters reaches stdout.
    for (const int control : {0x1b, 0x07, 0x9d})
        QVERIFY(!list.out.contains(QChar(control)));
}

// Entries named like the archive and a later text file, extracted into the archive's folder.
void TestArchiveTool::extractNeverWritesOverItsArchive() {
    const QString folder = dir_.filePath("self");
    QVERIFY(QDir().mkpath(folder));
    // The total of 5 is the 4 bytes of "evil" plus the 1 byte of "x". The first entry is named
    // a.bak, like the archive it sits in.
    const QByteArray archive = ArchiveBytes()
                                   .header("", 5, 2)
                                   .entry("c:\\x\\a.bak", 0)
                                   .dataBlock("evil")
                                   .entry("c:\\x\\later.txt", 0)
                                   .dataBlock("x")
                                   .end()
                                   .bytes();
    writeFile(folder + "/a.bak", archive);
    const ToolRun extract = archiveTool({"extract", folder + "/a.bak", folder});
    QCOMPARE(extract.code, 1);
    QVERIFY2(extract.err.contains(folder + "/a.bak: Cannot read file (it would overwrite the "
                                           "archive or one of its volumes)"),
             qPrintable(extract.err));
    // The archive on disk is byte for byte what was written.
    QCOMPARE(readFile(folder + "/a.bak"), archive);
}

void TestArchiveTool::createRefusesTheArchiveAsInput_data() {
    // Every row names the archive itself by some route: directly, through ".." via sub, through a
    // symbolic link, through a pattern, through its folder, or as its volume a.002.
    QTest::addColumn<QString>("input"); // relative to a folder holding a.bak, a.002, b.txt
    QTest::newRow("the archive") << "a.bak";
    QTest::newRow("another spelling") << "./sub/../a.bak";
    QTest::newRow("a link to it") << "link.bak";
    QTest::newRow("a pattern") << "*.bak";
    QTest::newRow("the folder holding it") << ".";
    QTest::newRow("one of its volumes") << "a.002";
}

// Storing the archive in itself would write it over the file it reads.
void TestArchiveTool::createRefusesTheArchiveAsInput() {
    QFETCH(QString, input);
    QTemporaryDir folder;
    // sub must exist for ./sub/../a.bak to resolve.
    QVERIFY(QDir(folder.path()).mkpath("sub"));
    writeFile(folder.filePath("a.bak"), oneFileArchive("c:\\old.txt", "old", 0));
    writeFile(folder.filePath("a.002"), "volume");
    writeFile(folder.filePath("b.txt"), "b");
    QVERIFY(QFile::link(folder.filePath("a.bak"), folder.filePath("link.bak")));
    const QStringList before = entriesBelow(folder.path(), QDir::AllEntries | QDir::Hidden);

    const ToolRun refused = archiveTool({"create", folder.filePath("a.bak"), "b.txt", input},
                                        {.workingDir = folder.path()});
    // Code 2 means the arguments were refused before any work started.
    QCOMPARE(refused.code, 2);
    QVERIFY2(refused.err.contains("is the archive itself"), qPrintable(refused.err));
    QCOMPARE(readFile(folder.filePath("a.bak")), oneFileArchive("c:\\old.txt", "old", 0));
    QCOMPARE(readFile(folder.filePath("a.002")), QByteArray("volume"));
    // The same listing as before, hidden entries included, so no temporary file was left either.
    QCOMPARE(entriesBelow(folder.path(), QDir::AllEntries | QDir::Hidden), before);
}

// A run that fails (here a file size limit, as a full disk would) leaves the archive that was
// there, and nothing of its own; a run that succeeds replaces it whole.
void TestArchiveTool::failedCreateKeepsTheArchiveThatWasThere() {
    QTemporaryDir folder;
    const QString archive = folder.filePath("a.bak");
    const QByteArray old = oneFileArchive("c:\\old.txt", "old", 0);
    writeFile(archive, old);
    writeFile(folder.filePath("big.bin"), randomBytes(300000, 7));
    // The child setup limits only the tool's process. 300000 random bytes cannot fit under the
    // 100000-byte cap.
    const ToolRun full =
        archiveTool({"create", archive, folder.filePath("big.bin")}, {.childSetup = [] {
                        // Writes past the limit fail with EFBIG instead of ending the process.
                        std::signal(SIGXFSZ, SIG_IGN);
                        // The soft and hard limits are set equal, so the tool cannot raise its own
                        // limit.
                        const rlimit limit{100000, 100000};
                        setrlimit(RLIMIT_FSIZE, &limit);
                    }});
    QCOMPARE(full.code, 1);
    QVERIFY2(full.err.contains("Cannot write to archive"), qPrintable(full.err));
    // The old archive is unchanged.
    QCOMPARE(readFile(archive), old);
    // Only the two original files remain, so the failed run left nothing of its own.
    QCOMPARE(entriesBelow(folder.path(), QDir::Files | QDir::Hidden),
             (QStringList{"a.bak", "big.bin"}));

    QCOMPARE(archiveTool({"create", archive, folder.filePath("big.bin")}).code, 0);
    // A successful run replaces a.bak and still leaves only these two files.
    QCOMPARE(entriesBelow(folder.path(), QDir::Files | QDir::Hidden),
             (QStringList{"a.bak", "big.bin"}));
    const QString out = folder.filePath("out");
    QCOMPARE(archiveTool({"extract", archive, out}).code, 0);
    QCOMPARE(readFile(out + "/big.bin"), readFile(folder.filePath("big.bin")));
}

QTEST_GUILESS_MAIN(TestArchiveTool)
#include "tst_archive_tool.moc"
