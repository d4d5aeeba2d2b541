// Damaged and hostile archives: each ends with one of the component's error texts, in order,
// never with a crash, a hang or a write outside the target folder.

#include "ArchiveBytes.h"
#include "TBackupFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace archive_test;
using namespace quorvel::backup;

namespace {

// The one date stored in every damaged case. None of these cases depends on its value.
const std::int32_t kDate = dosDate(2022, 6, 15, 12, 0, 0);

// A well-formed start of a one-file archive: title "t", total size 10, one file, and an entry with
// a Windows full name. Each case appends its own damage after it.
ArchiveBytes fileStart() {
    return ArchiveBytes().header("t", 10, 1).entry("c:\\q\\f.txt", kDate);
}

} // namespace

class TestArchiveDamaged : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void endsWithAnErrorText_data();
    void endsWithAnErrorText();
    void survivesAZeroTotalSize();

private:
    QTemporaryDir dir_;
    // Numbers a separate subfolder for each data row, so no case sees another's files.
    int caseNumber_ = 0;
};

void TestArchiveDamaged::initTestCase() {
    QVERIFY(dir_.isValid());
}

void TestArchiveDamaged::endsWithAnErrorText_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QByteArray>("secondVolume"); // empty: none
    QTest::addColumn<QString>("thrown");          // the exception's text, or empty
    QTest::addColumn<int>("errorCode");           // reported at the end when nothing is thrown
    const QString cannotRead = "Cannot read archive";
    const QByteArray good = textBytes(100);
    const QByteArray stream = zlibStream(good, 9);
    QByteArray corrupt = stream;
    // Flips bits in one byte after zlib's two-byte header. The stream keeps its length, but its
    // content no longer inflates correctly.
    corrupt[4] = char(corrupt[4] ^ 0x55);

    // Rows with an exception text expect no OnError call. Rows with an empty text expect exactly
    // one reported code.
    QTest::newRow("empty file") << QByteArray() << QByteArray() << cannotRead << 0;
    // The length prefix says 10, but only three bytes follow.
    QTest::newRow("title past the end")
        << ArchiveBytes().int32(10).raw("abc").bytes() << QByteArray() << cannotRead << 0;
    QTest::newRow("negative title") << ArchiveBytes().int32(-1).int32(0).int32(0).end().bytes()
                                    << QByteArray() << cannotRead << 0;
    QTest::newRow("no end of archive")
        << fileStart().dataBlock(good).bytes() << QByteArray() << cannotRead << 0;
    // The largest possible name length, followed by only three bytes.
    QTest::newRow("name past the end")
        << ArchiveBytes().header("", 0, 1).int32(0x7fffffff).raw("c:\\").bytes() << QByteArray()
        << cannotRead << 0;
    QTest::newRow("negative name")
        << ArchiveBytes().header("", 0, 1).int32(-5).bytes() << QByteArray() << cannotRead << 0;
    QTest::newRow("no date") << ArchiveBytes().header("", 0, 1).text("c:\\q\\f").bytes()
                             << QByteArray() << cannotRead << 0;
    QTest::newRow("wrong marker") << fileStart().raw(QByteArray("EC3\0", 4)).int32(0).end().bytes()
                                  << QByteArray() << "Invalid archive type" << 0;
    // INT32_MIN has no positive int32 counterpart, so it cannot be the negated length of a stored
    // piece.
    QTest::newRow("lowest ChunkLen")
        << fileStart().marker().int32(std::numeric_limits<std::int32_t>::min()).end().bytes()
        << QByteArray() << cannotRead << 0;
    // One byte past the 16384-byte limit for a stored piece.
    QTest::newRow("stored chunk of 16385")
        << fileStart().marker().stored(textBytes(16385)).int32(0).end().bytes() << QByteArray()
        << cannotRead << 0;
    // A compressed length one over the limit, with random bytes in place of a stream.
    QTest::newRow("compressed chunk of 16385")
        << fileStart().marker().int32(16385).raw(randomBytes(16385, 1)).int32(0).end().bytes()
        << QByteArray() << cannotRead << 0;
    // A stream of 100 bytes is at most compressBound(100) = 113 bytes long, so a declared length
    // of 500 runs past the end of the file.
    QTest::newRow("chunk past the end")
        << fileStart().marker().int32(500).raw(stream).bytes() << QByteArray() << cannotRead << 0;
    // Damaged data inside a well-formed chunk throws nothing. Both Restore and Test return false
    // and report code 6 once.
    QTest::newRow("damaged stream") << fileStart().marker().text(corrupt).int32(0).end().bytes()
                                    << QByteArray() << QString() << 6;
    QTest::newRow("cut stream")
        << fileStart().marker().text(stream.left(stream.size() - 3)).int32(0).end().bytes()
        << QByteArray() << QString() << 6;
    // compressed() lets the stream inflate to 16385 bytes, more than one piece may hold.
    QTest::newRow("stream inflating past 16384")
        << fileStart().marker().compressed(textBytes(16385)).int32(0).end().bytes() << QByteArray()
        << QString() << 6;
    // The chunk before the damaged length fails first: its error is the one reported.
    QTest::newRow("damaged stream, then damaged length")
        << fileStart()
               .marker()
               .compressed(good)
               .text(corrupt)
               .int32(std::numeric_limits<std::int32_t>::min())
               .bytes()
        << QByteArray() << QString() << 6;
    // The volume name carries letters where it needs three digits.
    QTest::newRow("switch without digits")
        << fileStart().marker().int32(0).text("NEXT:DISKab2").bytes() << QByteArray() << cannotRead
        << 0;
    // Four digits where exactly three are expected.
    QTest::newRow("switch name too long")
        << fileStart().marker().int32(0).text("NEXT:DISK0022").bytes() << QByteArray() << cannotRead
        << 0;
    // The first volume must be followed by volume 2, not 3.
    QTest::newRow("switch skipping a volume")
        << fileStart().marker().int32(0).volumeSwitch(3).bytes() << QByteArray() << cannotRead << 0;
    // The second volume points at itself again, which would loop forever.
    QTest::newRow("volume naming itself")
        << fileStart().marker().int32(0).volumeSwitch(2).bytes()
        << ArchiveBytes().marker().int32(0).volumeSwitch(2).bytes() << cannotRead << 0;
    // The second volume holds no marker before its data.
    QTest::newRow("volume without marker")
        << fileStart().marker().int32(0).volumeSwitch(2).bytes()
        << ArchiveBytes().int32(0).end().bytes() << "Invalid archive type" << 0;
    // Data the reader would otherwise drop unseen.
    QTest::newRow("junk after a stream")
        << fileStart().marker().text(stream + "junk").int32(0).end().bytes() << QByteArray()
        << QString() << 6;
    QTest::newRow("two streams in one chunk")
        << fileStart().marker().text(stream + zlibStream("lost", 9)).int32(0).end().bytes()
        << QByteArray() << QString() << 6;
    // Bytes left over after the archive's final 0.
    QTest::newRow("bytes after the end")
        << fileStart().dataBlock(good).end().raw("tail").bytes() << QByteArray() << cannotRead << 0;
    QTest::newRow("zero bytes after the end")
        << fileStart().dataBlock(good).end().int32(0).bytes() << QByteArray() << cannotRead << 0;
    QTest::newRow("bytes after the end of the last volume")
        << fileStart().marker().int32(0).volumeSwitch(2).bytes()
        << ArchiveBytes().dataBlock(good).end().raw("x").bytes() << cannotRead << 0;
    QTest::newRow("volume switch before any file")
        << ArchiveBytes().header("t", 10, 1).volumeSwitch(2).bytes()
        << ArchiveBytes().dataBlock(good).end().bytes() << cannotRead << 0;
    // A relative name that climbs above the target folder is refused with code 1, and nothing is
    // written.
    QTest::newRow("climbing name")
        << ArchiveBytes().header("", 1, 1).entry("../../x", kDate).dataBlock("x").end().bytes()
        << QByteArray() << QString() << 1;
}

void TestArchiveDamaged::endsWithAnErrorText() {
    QFETCH(QByteArray, archive);
    QFETCH(QByteArray, secondVolume);
    QFETCH(QString, thrown);
    QFETCH(int, errorCode);
    // A fresh folder for each row. The archive's volumes are a.bak and, when given, a.002 beside
    // it.
    const QString folder = dir_.filePath(QString::number(++caseNumber_));
    // Nested two levels below the row's folder, so that a file escaping one level up shows in the
    // final check of the inner folder.
    const QString target = folder + "/inner/target";
    QVERIFY(QDir().mkpath(target));
    writeFile(folder + "/a.bak", archive);
    if (!secondVolume.isEmpty())
        writeFile(folder + "/a.002", secondVolume);

    // Each row runs four times: with 0 and 2 threads, and both restoring and testing. Every run
    // must give the same outcome.
    for (unsigned threads : {0u, 2u}) {
        for (bool restoring : {true, false}) {
            TBackupFile file;
            file.Threads = threads;
            // Full paths are used so that the stored folders count during the restore.
            file.RestoreFullPath = true;
            QList<int> reported;
            file.OnError = [&](std::int32_t code, const std::string&) { reported << code; };
            QString caught;
            bool result = false;
            try {
                result = restoring ? file.Restore(str(folder + "/a.bak"), str(target))
                                   : file.Test(str(folder + "/a.bak"));
            } catch (const EBackupError& error) {
                caught = QString::fromUtf8(error.what());
            }
            // An empty expectation means no exception may escape.
            QCOMPARE(caught, thrown);
            QVERIFY(!result);
            QCOMPARE(reported, thrown.isEmpty() ? QList<int>{errorCode} : QList<int>{});
            // The component must not stay busy after a failed run.
            QVERIFY(!file.Busy());
        }
    }
    // Only the target folder may exist inside inner, so nothing was written beside it.
    QCOMPARE(QDir(folder + "/inner").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"target"});
}

// The header claims a total size of 0 while the data holds 40000 bytes. The restore must still
// succeed, and every progress value must stay within 0 to 100.
void TestArchiveDamaged::survivesAZeroTotalSize() {
    const QString folder = dir_.filePath("zero");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray data = textBytes(40000);
    ArchiveBytes()
        .header("", 0, 1)
        .entry("c:\\q\\f.txt", kDate)
        .dataBlock(data)
        .end()
        .save(folder + "/a.bak");
    TBackupFile file;
    QList<int> percents;
    file.OnProgress = [&](const std::string&, int percent, bool&) { percents << percent; };
    // With the folder itself as target, the stored name's file part lands as f.txt directly inside
    // it.
    QVERIFY(file.Restore(str(folder + "/a.bak"), str(folder)));
    QCOMPARE(readFile(folder + "/f.txt"), data);
    QVERIFY(!percents.isEmpty());
    for (int percent : percents)
        QVERIFY(percent >= 0 && percent <= 100);
}

QTEST_GUILESS_MAIN(TestArchiveDamaged)
#include "tst_archive_damaged.moc"
