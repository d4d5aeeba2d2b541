// quorvel-archive as scripts use it: exit codes, messages, and where extract writes.

#include "ArchiveBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace archive_test;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// `asNobodyFrom`: when running as root, run a copy of the tool kept in that folder (which
// every user may enter) as user nobody, since the build folder may be closed to others.
Run runTool(const QStringList& args, const QString& workingDir = {},
            const QString& asNobodyFrom = {}) {
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    QString program = QStringLiteral(QUORVEL_ARCHIVE_TOOL);
    // Root reads every file; as another user a file without read permission is unreadable.
    if (!asNobodyFrom.isEmpty() && geteuid() == 0) {
        const QString copy = asNobodyFrom + QStringLiteral("/quorvel-archive");
        if (!QFile::exists(copy) && !QFile::copy(program, copy))
            return {};
        QFile::setPermissions(copy, QFileDevice::Permissions(0x7555));
        program = copy;
        process.setChildProcessModifier([] {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
        });
    }
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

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

private:
    QTemporaryDir dir_;
};

void TestArchiveTool::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("Source/Sub"));
    writeFile(dir_.filePath("Source/Data.bin"), textBytes(150000) + randomBytes(60000, 2));
    writeFile(dir_.filePath("Source/Sub/Notes.txt"), "notes");
}

void TestArchiveTool::createsListsTestsAndExtracts() {
    const QString archive = dir_.filePath("set.bak");
    const Run create = runTool({"create", "--level", "fastest", "--volume-size", "40000", "--title",
                                "Vessel", archive, dir_.filePath("Source")});
    QCOMPARE(create.exitCode, 0);
    QVERIFY(QFile::exists(dir_.filePath("set.002")));

    const Run list = runTool({"list", archive});
    QCOMPARE(list.exitCode, 0);
    QVERIFY(list.out.contains(dir_.filePath("source/sub/notes.txt").toLower()));
    QVERIFY(list.out.contains("FILE:LIST"));
    QVERIFY(list.out.contains(QRegularExpression(" 210000 +13 +1-\\d+ ")));

    const Run test = runTool({"test", archive});
    QCOMPARE(test.exitCode, 0);
    QVERIFY(test.out.contains(": OK, 3 entries"));

    const QString out = dir_.filePath("out");
    QCOMPARE(runTool({"extract", archive, out}).exitCode, 0);
    QCOMPARE(readFile(out + "/data.bin"), readFile(dir_.filePath("Source/Data.bin")));
    QCOMPARE(readFile(out + "/notes.txt"), QByteArray("notes"));
}

void TestArchiveTool::exitCodesAndMessages_data() {
    QTest::addColumn<QStringList>("args");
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
    const Run run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// Without a folder, extract writes names into the current folder; --full-paths needs a
// folder, so no stored name leads outside a folder the user chose.
void TestArchiveTool::extractStaysInTheCurrentFolder() {
    const QString work = dir_.filePath("work");
    QVERIFY(QDir().mkpath(work));
    const QString elsewhere = dir_.filePath("Elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    const QByteArray stored = (elsewhere + "/f.txt").toLower().toUtf8();
    ArchiveBytes()
        .header("", 1, 1)
        .entry(stored, dosDate(2020, 1, 1, 0, 0, 0))
        .dataBlock("x")
        .end()
        .save(dir_.filePath("abs.bak"));
    QCOMPARE(runTool({"extract", dir_.filePath("abs.bak")}, work).exitCode, 0);
    QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{"f.txt"});
    QVERIFY(!QFile::exists(elsewhere + "/f.txt"));

    const Run fullPaths = runTool({"extract", "--full-paths", dir_.filePath("abs.bak")}, work);
    QCOMPARE(fullPaths.exitCode, 2);
    QVERIFY(fullPaths.err.contains("--full-paths needs a target folder"));
    QVERIFY(!QFile::exists(elsewhere + "/f.txt"));

    QCOMPARE(runTool({"extract", "--full-paths", dir_.filePath("abs.bak"), "below"}, work).exitCode,
             0);
    QCOMPARE(readFile(work + "/below" + QString::fromUtf8(stored)), QByteArray("x"));
}

// Every failure names the file and the problem: an unreadable file given to create, a folder
// that extract cannot create.
void TestArchiveTool::messagesNameTheFile() {
    QTemporaryDir open; // others may enter it, so the unprivileged run can too
    QVERIFY(open.isValid());
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
    const QString source = open.filePath("cr");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QFile::setPermissions(source, QFileDevice::Permissions(0x7777)));
    writeFile(source + "/a.txt", "a");
    writeFile(source + "/b.txt", "b");
    QVERIFY(QFile::setPermissions(source + "/b.txt", QFileDevice::WriteOwner));
    const Run create = runTool({"create", source + "/x.bak", source + "/a.txt", source + "/b.txt"},
                               {}, open.path());
    QCOMPARE(create.exitCode, 1);
    QVERIFY2(create.err.contains(source + "/b.txt: Cannot read file (Permission denied)"),
             qPrintable(create.err));

    // A file stands where extract --full-paths needs a folder.
    const QString out = open.filePath("out");
    QVERIFY(QDir().mkpath(out));
    writeFile(out + "/q", "in the way");
    writeFile(open.filePath("q.bak"), oneFileArchive("c:\\q\\f.txt", "x", 0));
    const Run extract = runTool({"extract", "--full-paths", open.filePath("q.bak"), out});
    QCOMPARE(extract.exitCode, 1);
    QVERIFY2(
        extract.err.contains(out + "/q/f.txt: Cannot read file (" + out + "/q is not a folder)"),
        qPrintable(extract.err));
}

void TestArchiveTool::createRefusesCollidingNames() {
    const QString folder = dir_.filePath("collide");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/README.txt", "upper");
    writeFile(folder + "/readme.txt", "lower");
    const Run refused = runTool({"create", dir_.filePath("collide.bak"), folder});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(folder +
                                  "/readme.txt: Cannot read file (it would be stored under "
                                  "the same name as " +
                                  folder + "/README.txt"),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(dir_.filePath("collide.bak")));

    const Run renamed = runTool({"create", "--rename", dir_.filePath("collide.bak"), folder});
    QCOMPARE(renamed.exitCode, 0);
    QVERIFY2(renamed.err.contains(folder + "/readme.txt: stored as " + folder.toLower() +
                                  "/readme~2.txt"),
             qPrintable(renamed.err));
    const QString out = dir_.filePath("collide-out");
    QCOMPARE(runTool({"extract", dir_.filePath("collide.bak"), out}).exitCode, 0);
    QCOMPARE(readFile(out + "/readme.txt"), QByteArray("upper"));
    QCOMPARE(readFile(out + "/readme~2.txt"), QByteArray("lower"));
}

void TestArchiveTool::listEscapesControlCharacters() {
    writeFile(dir_.filePath("hostile.bak"),
              oneFileArchive("c:\\x\\\x1b[2Jevil\x07\x9d.txt", "x", 0));
    const Run list = runTool({"list", dir_.filePath("hostile.bak")});
    QCOMPARE(list.exitCode, 0);
    QVERIFY2(list.out.contains("c:\\x\\\\x1b[2Jevil\\x07\\x9d.txt"), qPrintable(list.out));
    for (const int control : {0x1b, 0x07, 0x9d})
        QVERIFY(!list.out.contains(QChar(control)));
}

// Entries named like the archive and a later text file, extracted into the archive's folder.
void TestArchiveTool::extractNeverWritesOverItsArchive() {
    const QString folder = dir_.filePath("self");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray archive = ArchiveBytes()
                                   .header("", 5, 2)
                                   .entry("c:\\x\\a.bak", 0)
                                   .dataBlock("evil")
                                   .entry("c:\\x\\later.txt", 0)
                                   .dataBlock("x")
                                   .end()
                                   .bytes();
    writeFile(folder + "/a.bak", archive);
    const Run extract = runTool({"extract", folder + "/a.bak", folder});
    QCOMPARE(extract.exitCode, 1);
    QVERIFY2(extract.err.contains(folder + "/a.bak: Cannot read file (it would overwrite the "
                                           "archive or one of its volumes)"),
             qPrintable(extract.err));
    QCOMPARE(readFile(folder + "/a.bak"), archive);
}

QTEST_GUILESS_MAIN(TestArchiveTool)
#include "tst_archive_tool.moc"
