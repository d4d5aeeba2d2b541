// Backup: the archive bytes, checked against archives assembled from the format definition.

#include "ArchiveBytes.h"
#include "DosDateTime.h"
#include "FileCollector.h"
#include "TBackupFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <ctime>

using namespace archive_test;
using namespace quorvel::backup;

namespace {

// Creates real files, runs TBackupFile::Backup, and compares the archive bytes with archives
// assembled by ArchiveBytes; it also tests collectFiles, the DOS date conversions, error reporting
// and the handling of colliding names. initTestCase sets TZ to UTC, so local DOS times match
// dosDate on any machine. Each test works in its own subfolder of the shared dir_. The writer's
// reports reach the tests through ErrorCode, ErrorFile, ErrorReason and the callbacks OnError,
// OnErrorBox, OnProgress, OnNeedDisk and OnStoredRenamed.
QByteArray storedName(const QString& path) {
    return QByteArray::fromStdString(storedNameOf(str(path)));
}

// The file-ID list line of one file.
QByteArray fileIdLine(const QString& path, std::int32_t date, qsizetype size) {
    // For example, a 16384-byte file gives its stored name, a tab, the date in decimal, "=16384"
    // and CRLF.
    return storedName(path) + '\t' + QByteArray::number(date) + '=' + QByteArray::number(size) +
           "\r\n";
}

} // namespace

// Every slot uses a subfolder of dir_ with its own name.
class TestArchiveWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryFieldAndChunk_data();
    void writesEveryFieldAndChunk();
    void splitsVolumesAtTheReserve();
    void threadsDoNotChangeTheBytes();
    void collectsPatternsAndSubfolders();
    void convertsDatesToDosLocalTime();
    void reportsErrors();
    void errorsNameTheFile();
    void refusesNamesThatCollide_data();
    void refusesNamesThatCollide();
    void refusesNamesThatAreNotUtf8();
    void cancelLeavesTheArchiveOpenEnded();

private:
    QTemporaryDir dir_;
};

void TestArchiveWriter::initTestCase() {
    QVERIFY(dir_.isValid());
    // tzset makes the changed TZ take effect for mktime and the other local-time conversions in
    // this process.
    qputenv("TZ", "UTC");
    tzset();
}

void TestArchiveWriter::writesEveryFieldAndChunk_data() {
    QTest::addColumn<int>("level");
    // zlibLevel is the level ArchiveBytes uses to rebuild the expected chunks: 1, 0, -1 (zlib's
    // default) or 9.
    QTest::addColumn<int>("zlibLevel");
    QTest::newRow("clFastest") << int(TCompressionLevel::clFastest) << 1;
    QTest::newRow("clNone") << int(TCompressionLevel::clNone) << 0;
    QTest::newRow("clDefault") << int(TCompressionLevel::clDefault) << -1;
    QTest::newRow("clMax") << int(TCompressionLevel::clMax) << 9;
}

// 16384 bytes make one chunk, 16385 two (the second of 1 byte); random pieces are stored
// with a negative ChunkLen; with clNone every full piece is stored; an empty file is a marker
// and a 0; the file-ID list comes first.
void TestArchiveWriter::writesEveryFieldAndChunk() {
    QFETCH(int, level);
    QFETCH(int, zlibLevel);
    const QString folder = dir_.filePath(QString("Files-%1").arg(level));
    QVERIFY(QDir().mkpath(folder));
    struct File {
        QString name;
        QByteArray data;
        std::int32_t date;
    };
    const QList<File> files = {
        {"Empty.dat", {}, dosDate(2001, 2, 3, 4, 5, 6)},
        {"Piece16384.txt", textBytes(16384), dosDate(2024, 12, 31, 23, 59, 58)},
        {"Piece16385.txt", textBytes(16385), dosDate(1999, 7, 1, 0, 0, 0)},
        {"Random.bin", randomBytes(20000, 7), dosDate(2010, 10, 10, 10, 10, 10)},
    };
    QByteArray fileIds;
    // The data adds up to 0 + 16384 + 16385 + 20000 = 52769 bytes. The header total also counts
    // the file-ID list's bytes.
    std::int32_t total = 0;
    for (const auto& file : files) {
        writeFile(folder + "/" + file.name, file.data);
        setFileDate(folder + "/" + file.name, file.date);
        fileIds += fileIdLine(folder + "/" + file.name, file.date, file.data.size());
        total += std::int32_t(file.data.size());
    }
    TBackupFile backup;
    backup.BackupTitle = "Test";
    backup.CompressionLevel = TCompressionLevel(level);
    const QString archive = folder + "/Backup.bak";
    QVERIFY(backup.Backup({str(folder + "/*")}, str(archive)));
    QCOMPARE(backup.FilesDone(), 4);

    const QByteArray actual = readFile(archive);
    // 29 bytes in, right after the 9 characters of FILE:LIST, stands that entry's 4-byte date.
    const int listDateAt = 4 + 4 + 4 + 4 + 4 + 9;
    QVERIFY(actual.size() > listDateAt + 4);
    const auto listDate = std::int32_t(qFromLittleEndian<quint32>(actual.constData() + listDateAt));
    // The list is stamped when it is written, so its date only has to be within 120 seconds of
    // now. The value read back is then reused in the expected bytes.
    QVERIFY(std::abs(std::difftime(std::time(nullptr), fromDosDateTime(listDate))) < 120);

    ArchiveBytes expected;
    // The count of 4 covers the files only, not the FILE:LIST entry.
    expected.header("Test", total + std::int32_t(fileIds.size()), 4)
        .entry("FILE:LIST", listDate)
        .dataBlock(fileIds, zlibLevel);
    for (const auto& file : files)
        expected.entry(storedName(folder + "/" + file.name), file.date)
            .dataBlock(file.data, zlibLevel);
    expected.end();
    QCOMPARE(actual, expected.bytes());
    // With clNone a full text piece must appear stored. Otherwise the first 16384 random bytes
    // must appear stored, because they do not compress.
    if (zlibLevel == 0)
        QVERIFY(actual.contains(ArchiveBytes().stored(textBytes(16384)).bytes()));
    else
        QVERIFY(actual.contains(ArchiveBytes().stored(randomBytes(20000, 7).left(16384)).bytes()));
}

void TestArchiveWriter::splitsVolumesAtTheReserve() {
    const QString folder = dir_.filePath("volumes");
    QVERIFY(QDir().mkpath(folder));
    // 6 × 16384 + 1696 = 100000 bytes, which makes seven pieces, the last one 1696 bytes long.
    const QByteArray data = randomBytes(6 * 16384 + 1696, 11);
    const QString source = folder + "/Data.bin";
    writeFile(source, data);
    const std::int32_t date = dosDate(2020, 1, 2, 3, 4, 6);
    setFileDate(source, date);

    TBackupFile backup;
    // No file-ID list, so the volumes hold only Data.bin's chunks.
    backup.SaveFileID = false;
    backup.MaxSize = 40000; // a volume takes chunks while it is below 40000 - 16484 bytes
    QList<int> disks;
    // continueWork is left unchanged, and every volume number is recorded.
    backup.OnNeedDisk = [&](std::uint16_t disk, bool&) { disks << disk; };
    QVERIFY(backup.Backup({str(source)}, str(folder + "/Set.bak")));
    // Four volumes hold 2, 2, 2 and 1 chunks.
    QCOMPARE(disks, (QList<int>{2, 3, 4}));

    // piece(6) is the 1696-byte tail.
    auto piece = [&](int n) { return data.mid(n * 16384, 16384); };
    ArchiveBytes first;
    first.header("", std::int32_t(data.size()), 1).entry(storedName(source), date).marker();
    first.piece(piece(0)).piece(piece(1)).int32(0).volumeSwitch(2);
    QCOMPARE(readFile(folder + "/Set.bak"), first.bytes());
    QCOMPARE(
        readFile(folder + "/Set.002"),
        ArchiveBytes().marker().piece(piece(2)).piece(piece(3)).int32(0).volumeSwitch(3).bytes());
    QCOMPARE(
        readFile(folder + "/Set.003"),
        ArchiveBytes().marker().piece(piece(4)).piece(piece(5)).int32(0).volumeSwitch(4).bytes());
    QCOMPARE(readFile(folder + "/Set.004"),
             ArchiveBytes().marker().piece(piece(6)).int32(0).end().bytes());

    // A limit below the reserve still moves on: the first volume has room for no chunk, but
    // each new volume takes one.
    backup.MaxSize = 100;
    disks.clear();
    // The first volume takes no chunk, and each of volumes 2 to 8 takes one of the seven.
    QVERIFY(backup.Backup({str(source)}, str(folder + "/Tiny.bak")));
    QCOMPARE(disks, (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(readFile(folder + "/Tiny.008"),
             ArchiveBytes().marker().piece(piece(6)).int32(0).end().bytes());
}

void TestArchiveWriter::threadsDoNotChangeTheBytes() {
    const QString folder = dir_.filePath("threads");
    QVERIFY(QDir().mkpath(folder));
    // 300000 + 100000 + 123457 = 523457 bytes, mixing compressible and random stretches, plus a
    // 5000-byte text file.
    writeFile(folder + "/mixed.bin",
              textBytes(300000) + randomBytes(100000, 3) + textBytes(123457));
    writeFile(folder + "/small.txt", textBytes(5000));
    QList<QByteArrayList> outputs;
    for (unsigned threads : {0u, 1u, 3u}) {
        TBackupFile backup;
        backup.Threads = threads;
        backup.MaxSize = 60000;
        const QString archive = folder + QString("/t%1.bak").arg(threads);
        QVERIFY(backup.Backup({str(folder + "/*.bin"), str(folder + "/*.txt")}, str(archive)));
        QByteArrayList volumes = {readFile(archive)};
        // Volumes are read in order, t0.002, t0.003 and so on, until the first missing number.
        for (int n = 2;
             QFile::exists(folder + QString("/t%1.%2").arg(threads).arg(n, 3, 10, QChar('0'))); ++n)
            volumes << readFile(folder + QString("/t%1.%2").arg(threads).arg(n, 3, 10, QChar('0')));
        // The file list is stamped with the moment it was written, which may fall in
        // another two-second step of the DOS clock from one run to the next.
        const qsizetype stamp = volumes[0].indexOf("FILE:LIST") + qsizetype(strlen("FILE:LIST"));
        // If FILE:LIST were missing, indexOf gives -1 and stamp becomes -1 + 9 = 8, which fails
        // this check.
        QVERIFY(stamp > qsizetype(strlen("FILE:LIST")));
        volumes[0].replace(stamp, 4, QByteArray(4, '\0'));
        outputs << volumes;
    }
    // At least three volumes, so the volume splitting is compared across thread counts too.
    QVERIFY(outputs[0].size() >= 3);
    QCOMPARE(outputs[1], outputs[0]);
    QCOMPARE(outputs[2], outputs[0]);
}

void TestArchiveWriter::collectsPatternsAndSubfolders() {
    const QString root = dir_.filePath("Tree");
    for (const char* sub : {"sub/deeper", "Zed", ".hidden"})
        QVERIFY(QDir(root).mkpath(sub));
    for (const QString& file :
         QStringList{"a.txt", "B.TXT", "c.dat", "arch.txt", "sub/d.txt", "sub/deeper/e.txt",
                     ".hidden/f.txt", "Zed/g.txt", QString::fromUtf8("\xc3\x98l.TXT")})
        writeFile(root + "/" + file, "x");
    // "*.txt /s" also searches subfolders. a.txt and sub/d.txt are named twice but stored once.
    // arch.txt is passed as the archive and left out, and so are c.dat and anything under .hidden.
    const auto files =
        collectFiles({str(root + "/*.txt /s"), str(root + "/a.txt"), str(root + "/sub/d.txt")},
                     str(root + "/arch.txt"));
    QStringList stored;
    for (const auto& file : files) {
        QVERIFY(QFileInfo::exists(QString::fromStdString(file.path.string())));
        stored << QString::fromLatin1(QByteArray::fromStdString(file.storedName));
    }
    const QString base = QString::fromLatin1(storedName(root));
    // Stored names are lower-cased in an 8-bit encoding, so Øl.TXT becomes byte 0xF8 followed by
    // "l.txt".
    QCOMPARE(stored, (QStringList{base + "/zed/g.txt", base + "/sub/deeper/e.txt",
                                  base + "/sub/d.txt", base + "/b.txt", base + "/a.txt",
                                  base + QString::fromLatin1("/\xf8l.txt")}));
}

void TestArchiveWriter::convertsDatesToDosLocalTime() {
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March.
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    moment.tm_hour = 13;
    moment.tm_min = 45;
    moment.tm_sec = 31;
    moment.tm_isdst = -1;
    const std::time_t time = std::mktime(&moment);
    // DOS time counts seconds in two-second steps, so 31 seconds becomes 30.
    QCOMPARE(toDosDateTime(time), dosDate(2024, 3, 5, 13, 45, 30));
    // Converting back gives 13:45:30, one second earlier than the original time.
    QCOMPARE(fromDosDateTime(dosDate(2024, 3, 5, 13, 45, 30)), time - 1);
    // The Unix epoch, 1970, lies before the DOS range, and becomes 1980-01-01 00:00:00.
    QCOMPARE(toDosDateTime(0), dosDate(1980, 1, 1, 0, 0, 0));
    // From 2044 on the date has its top bit set: the value is negative as a signed number.
    QVERIFY(dosDate(2050, 1, 1, 0, 0, 0) < 0);
    QCOMPARE(toDosDateTime(fromDosDateTime(dosDate(2050, 1, 1, 0, 0, 0))),
             dosDate(2050, 1, 1, 0, 0, 0));
}

void TestArchiveWriter::reportsErrors() {
    const QString folder = dir_.filePath("errors");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/f.txt", "data");
    TBackupFile backup;
    QList<QPair<int, QString>> reported;
    backup.OnError = [&](std::int32_t code, const std::string& text) {
        reported << qMakePair(int(code), QString::fromStdString(text));
    };
    // A missing folder for the archive gives exactly one report: code 4, "Cannot write to
    // archive".
    QVERIFY(!backup.Backup({str(folder + "/f.txt")}, str(folder + "/missing/a.bak")));
    QCOMPARE(reported, (QList<QPair<int, QString>>{{4, "Cannot write to archive"}}));

    // No temporary folder for the file-ID list: the archive gets its header and nothing else.
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder + "/no-such-folder"));
    reported.clear();
    const bool written = backup.Backup({str(folder + "/f.txt")}, str(folder + "/b.bak"));
    // TMPDIR is put back before the checks, so a failing check cannot leave it changed for later
    // tests.
    if (hadTmp)
        qputenv("TMPDIR", tmp);
    else
        qunsetenv("TMPDIR");
    QVERIFY(!written);
    QCOMPARE(reported, (QList<QPair<int, QString>>{
                           {7, "Cannot create temporary file to save the file IDs"}}));
    // The archive was already started: it holds a header for 4 bytes and 1 file, and nothing else.
    QCOMPARE(readFile(folder + "/b.bak"), ArchiveBytes().header("", 4, 1).bytes());

    // Without OnError the text goes to the error box, with the file and the reason below it.
    QStringList boxes;
    backup.OnError = nullptr;
    backup.OnErrorBox = [&](const std::string& text) { boxes << QString::fromStdString(text); };
    QVERIFY(!backup.Backup({str(folder + "/f.txt")}, str(folder + "/missing/c.bak")));
    // The box text is the message, a newline, the archive path and the system's reason.
    QCOMPARE(boxes, QStringList{"Cannot write to archive\n" + folder +
                                "/missing/c.bak: No such file or directory"});
    // Busy must be false after each failed run.
    QVERIFY(!backup.Busy());
}

// A file that cannot be read whole (here it shrinks while it is stored): the error names it.
void TestArchiveWriter::errorsNameTheFile() {
    const QString folder = dir_.filePath("named");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/a.txt", "first");
    writeFile(folder + "/b.txt", textBytes(60000));
    TBackupFile backup;
    // With a size of 0, the next read of b.txt comes up short.
    backup.Threads = 0; // reads one piece at a time, so the file shrinks between reads
    // Progress naming b.txt fires while that file is being stored, so the truncation lands in the
    // middle of storing it.
    backup.OnProgress = [&](const std::string& name, int, bool&) {
        if (QString::fromStdString(name).endsWith("b.txt"))
            QFile::resize(folder + "/b.txt", 0);
    };
    QString box;
    backup.OnErrorBox = [&](const std::string& text) { box = QString::fromStdString(text); };
    QVERIFY(!backup.Backup({str(folder + "/*.txt")}, str(folder + "/x.bak")));
    QCOMPARE(backup.ErrorCode(), 1);
    QCOMPARE(QString::fromStdString(backup.ErrorFile()), folder + "/b.txt");
    // Code 1, the shrunken file named, and "the file became shorter" as the reason.
    QCOMPARE(box, "Cannot read file\n" + folder + "/b.txt: the file became shorter");
}

void TestArchiveWriter::refusesNamesThatCollide_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("refused");   // the later file of the pair
    QTest::addColumn<QString>("renamedTo"); // its stored file part with rename
    QTest::newRow("case") << QStringList{"README.txt", "readme.txt"} << "readme.txt"
                          << "readme~2.txt";
    // Both become "??.txt" in the 8-bit code page.
    QTest::newRow("outside the code page")
        << QStringList{QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87.txt"),
                       QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac.txt")}
        << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac.txt") << "??~2.txt";
    // The lower-cased name "notes" collides, and notes~2 is already taken by a real file, so the
    // refused one is renamed to notes~3.
    QTest::newRow("taken numbered name") << QStringList{"Notes", "NOTES", "notes~2"} << "Notes"
                                         << "notes~3";
}

// Two files that would be stored under one name: refused with both names, nothing written;
// with RenameCollidingNames the later one gets a distinct name and both restore.
void TestArchiveWriter::refusesNamesThatCollide() {
    QFETCH(QStringList, names);
    QFETCH(QString, refused);
    QFETCH(QString, renamedTo);
    // Each data row gets its own folder, named after its tag.
    const QString folder = dir_.filePath(QString("collide-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder + "/in"));
    for (int i = 0; i < names.size(); ++i)
        writeFile(folder + "/in/" + names[i], QByteArray::number(i));
    TBackupFile backup;
    // A no-op OnError keeps the failure away from the error box.
    backup.OnError = [](std::int32_t, const std::string&) {};
    QVERIFY(!backup.Backup({str(folder + "/in/*")}, str(folder + "/x.bak")));
    QCOMPARE(backup.ErrorCode(), 1);
    QCOMPARE(QString::fromStdString(backup.ErrorFile()), folder + "/in/" + refused);
    const QString reason = QString::fromStdString(backup.ErrorReason());
    QVERIFY2(reason.contains("same name as " + folder + "/in/"), qPrintable(reason));
    // A refused collision leaves no archive behind.
    QVERIFY(!QFile::exists(folder + "/x.bak"));

    backup.RenameCollidingNames = true;
    QStringList renamed;
    backup.OnStoredRenamed = [&](const std::string& file, const std::string& stored) {
        renamed << QString::fromStdString(file) + " > " + QString::fromStdString(stored);
    };
    QVERIFY(backup.Backup({str(folder + "/in/*")}, str(folder + "/x.bak")));
    // Exactly one file is renamed, to the stored form of renamedTo.
    QCOMPARE(renamed,
             QStringList{folder + "/in/" + refused + " > " +
                         QString::fromUtf8(storedNameOf(str(folder + "/in/" + renamedTo)))});
    QVERIFY(backup.Restore(str(folder + "/x.bak"), str(folder + "/out")));
    // Every source file comes back under a distinct name.
    QCOMPARE(QDir(folder + "/out").entryList(QDir::Files).size(), names.size());
}

// Such a name would be stored as another name; it is refused, even with renaming on.
void TestArchiveWriter::refusesNamesThatAreNotUtf8() {
    const QString folder = dir_.filePath("latin1");
    QVERIFY(QDir().mkpath(folder));
    // 0xE9 followed by "." is not valid UTF-8. The name is made with fopen from raw bytes, because
    // a QString cannot hold it.
    const QByteArray bad = QFile::encodeName(folder) + "/caf\xe9.txt";
    std::FILE* file = std::fopen(bad.constData(), "w");
    QVERIFY(file != nullptr);
    std::fclose(file);
    TBackupFile backup;
    backup.RenameCollidingNames = true;
    backup.OnError = [](std::int32_t, const std::string&) {};
    QVERIFY(!backup.Backup({str(folder + "/*")}, str(folder + "/x.bak")));
    QCOMPARE(backup.ErrorCode(), 1);
    // The error file is reported as the exact raw bytes of the name.
    QCOMPARE(backup.ErrorFile(), bad.toStdString());
    QVERIFY(backup.ErrorReason().find("not valid UTF-8") != std::string::npos);
    QVERIFY(!QFile::exists(folder + "/x.bak"));
}

void TestArchiveWriter::cancelLeavesTheArchiveOpenEnded() {
    const QString folder = dir_.filePath("cancel");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/big.txt", textBytes(100000));
    TBackupFile backup;
    backup.SaveFileID = false;
    QList<int> percents;
    bool errorReported = false;
    backup.OnError = [&](std::int32_t, const std::string&) { errorReported = true; };
    // The third progress call asks to stop.
    backup.OnProgress = [&](const std::string&, int percent, bool& continueWork) {
        percents << percent;
        if (percents.size() == 3)
            continueWork = false;
    };
    QVERIFY(!backup.Backup({str(folder + "/big.txt")}, str(folder + "/c.bak")));
    // A cancel is not an error: the code is 0 and OnError never fires.
    QCOMPARE(backup.ErrorCode(), 0);
    QVERIFY(!errorReported);
    QCOMPARE(percents.first(), 0);
    // The last percentage reported is 100, even though the run was cancelled.
    QCOMPARE(percents.last(), 100);
    const QByteArray archive = readFile(folder + "/c.bak");
    const QByteArray twoChunksThenZero = ArchiveBytes()
                                             .marker()
                                             .piece(textBytes(100000).left(16384))
                                             .piece(textBytes(100000).mid(16384, 16384))
                                             .int32(0)
                                             .bytes();
    // The file ends just after the second chunk and its 0, with no end-of-archive mark.
    QVERIFY(archive.endsWith(twoChunksThenZero)); // the chunk's 0, but no end of archive
}

QTEST_GUILESS_MAIN(TestArchiveWriter)
#include "tst_archive_writer.moc"
