// quorvel-archive as scripts use it: exit codes, messages, and where extract writes.

#include "ArchiveBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace archive_test;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList& args, const QString& workingDir = {}) {
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(QUORVEL_ARCHIVE_TOOL, args);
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
    QTest::newRow("damaged stream") << QStringList{"extract", bad, dir_.filePath("x")}
                                    << ArchiveBytes()
                                           .header("", 3, 1)
                                           .entry("c:\\f.txt", 0)
                                           .marker()
                                           .text("xyz")
                                           .int32(0)
                                           .end()
                                           .bytes()
                                    << 1 << "Compression error";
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

// Without a folder, extract writes names into the current folder; only --full-paths
// writes to the stored full paths.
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

    QCOMPARE(runTool({"extract", "--full-paths", dir_.filePath("abs.bak")}, work).exitCode, 0);
    QCOMPARE(readFile(elsewhere + "/f.txt"), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestArchiveTool)
#include "tst_archive_tool.moc"
