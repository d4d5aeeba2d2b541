/*
 * Checks the send-data run: the size line it reports for a package, and the status lines,
 * OK-button states and busy states it hands to a SendDataReport. Each run test builds a register
 * of 60 main components and calls sendData with callbacks that record into Recorded. It then
 * checks that the package at sendPackagePath is gone, that the database is open again and that its
 * rows are intact. One run is copied aside at "Package done." so the archive can be read with
 * TBackupFile. One run is stopped through the progress hook. One run meets a second SQLite
 * connection, which keeps the database from closing.
 */
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "backup/ArchiveFormat.h"
#include "backup/TBackupFile.h"
#include "data/Sql.h"
#include "sync/PackageSize.h"
#include "senddata/SendDataRun.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTest>

namespace {

// Everything a run told its window, in order.
struct Recorded {
    QStringList lines;
    QList<bool> okStates;
    QList<bool> busyStates;
};

// Each callback captures seen by reference and appends in call order, so the Recorded must outlive
// the run; a caller may swap out a single callback afterwards.
SendDataReport recording(Recorded& seen) {
    SendDataReport report;
    report.line = [&seen](const QString& text) { seen.lines << text; };
    report.enableOk = [&seen](bool enabled) { seen.okStates << enabled; };
    report.busy = [&seen](bool busy) { seen.busyStates << busy; };
    return report;
}

void fillRegister(TestDatabase& t) {
    RegisterBuilder r(t);
    // Mains 100 to 159 give 60 rows, the count each run test expects to read back after the
    // database is reopened; each main also gets one calendar job.
    for (int main = 100; main < 160; ++main) {
        r.main(main,
               QStringLiteral("Main engine %1 with a name long enough to fill pages").arg(main));
        r.calendarJob(QString::number(main), "Change oil filter", "2026-04-01", 3, "Months");
    }
}

int mainComponents(const TestDatabase& t) {
    return t.value("SELECT count(*) FROM HovedComp").toInt();
}

// These three lines come first in every run, even one that fails at closing the database.
const QStringList kOpening{"[Simulation mode]", "", "Please wait.. Trying to connect to server.."};

} // namespace

class TestSendData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void sizeLine_data();
    void sizeLine();
    void runReportsEachStepAndDeletesThePackage();
    void stoppedPackageIsRemovedAndTheDatabaseReopened();
    void databaseHeldElsewhereIsNotPackaged();
};

void TestSendData::sizeLine_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("line");
    // Sizes are cut down, never rounded: 5000 bytes is 4.88 kb and shows as 4. Up to 1049599 bytes
    // (1024 kb and 1023 bytes) the line stays in kb. From 1049600 bytes (1025 kb) it turns to mb,
    // so 1049600 / 1048576 = 1.0009 shows 1 mb and 3145727 bytes shows 2 mb.
    QTest::newRow("empty") << qint64(0) << "Resulting file is: 0 kb";
    QTest::newRow("part of a kilobyte") << qint64(1023) << "Resulting file is: 0 kb";
    QTest::newRow("5000 bytes") << qint64(5000) << "Resulting file is: 4 kb";
    QTest::newRow("exactly 1024 kb") << qint64(1048576) << "Resulting file is: 1024 kb";
    QTest::newRow("just below 1025 kb") << qint64(1049599) << "Resulting file is: 1024 kb";
    QTest::newRow("1025 kb") << qint64(1049600) << "Resulting file is: 1 mb";
    QTest::newRow("megabytes round down") << qint64(3 * 1048576 - 1) << "Resulting file is: 2 mb";
    // 5 GiB is 5368709120 bytes, past the 32-bit range, so the value must stay qint64 all the way
    // to 5120 mb.
    QTest::newRow("beyond 2 GiB") << qint64(5) * 1024 * 1048576 << "Resulting file is: 5120 mb";
}

void TestSendData::sizeLine() {
    QFETCH(qint64, bytes);
    QFETCH(QString, line);
    QCOMPARE(packageSizeLine(bytes), line);
}

void TestSendData::runReportsEachStepAndDeletesThePackage() {
    TestDatabase t;
    fillRegister(t);
    const QString package = sendPackagePath(t.data());
    QCOMPARE(package, t.folder() + "/QvBack.bak");
    const QString kept = t.folder() + "/kept.bak";

    Recorded seen;
    SendDataReport report = recording(seen);
    // Starts true and is ANDed at each event-processing call, so it stays true only if the
    // database was closed every time; repaints > 0 keeps it from passing with no calls at all.
    bool closedWhilePacking = true;
    int repaints = 0;
    report.hooks.processEvents = [&] {
        ++repaints;
        closedWhilePacking = closedWhilePacking && !t.data().isOpen();
    };
    // The package as it stood when the run measured it, for a look inside afterwards.
    report.line = [&](const QString& text) {
        // This replaces the line callback from recording, so it must append to seen.lines itself;
        // the copy is taken at "Package done." because the run deletes the package before sendData
        // returns.
        seen.lines << text;
        if (text == "Package done.")
            QVERIFY(QFile::copy(package, kept));
    };

    QVERIFY(sendData(t.data(), report));

    const qint64 size = QFileInfo(kept).size();
    const QStringList expected =
        kOpening + QStringList{"Connection OK",
                               "Creating package please wait..",
                               "Package done.",
                               packageSizeLine(size),
                               "Trying to send file to server, please wait..",
                               "Data sent to server was OK."};
    QCOMPARE(seen.lines, expected);
    QVERIFY(repaints > 0);
    QVERIFY(closedWhilePacking);
    // OK is disabled when the run starts and enabled at its end, and busy is set and cleared, once
    // each.
    QCOMPARE(seen.okStates, (QList<bool>{false, true}));
    QCOMPARE(seen.busyStates, (QList<bool>{true, false}));

    QVERIFY(!QFileInfo::exists(package));
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 60);

    // The package holds the database file, whole, beside the archive's list of its files.
    quorvel::backup::TBackupFile reader;
    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    QVERIFY(reader.Test(QFile::encodeName(kept).toStdString(), &entries));
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].storedName, std::string(quorvel::backup::kFileListName));
    QVERIFY(QString::fromStdString(entries[1].storedName).endsWith("/quorvel.db"));
    QCOMPARE(qint64(entries[1].size), QFileInfo(t.folder() + "/Quorvel.db").size());
}

void TestSendData::stoppedPackageIsRemovedAndTheDatabaseReopened() {
    TestDatabase t;
    fillRegister(t);
    const QString package = sendPackagePath(t.data());
    Recorded seen;
    SendDataReport report = recording(seen);
    bool partialWritten = false;
    // The write breaks off after its first chunk, as on a full disk.
    report.hooks.progress = [&](qint64 percent, qint64, const QString&) {
        if (percent == 0)
            return true;
        // Shows part of the package reached the disk before the stop, so its absence afterwards
        // means the run removed it.
        partialWritten = QFileInfo(package).size() > 0;
        return false;
    };

    const Status status = sendData(t.data(), report);

    QVERIFY(!status);
    QVERIFY(partialWritten);
    QVERIFY(!QFileInfo::exists(package));
    const QStringList expected =
        kOpening + QStringList{"Connection OK", "Creating package please wait.."};
    QCOMPARE(seen.lines.mid(0, 5), expected);
    // Six lines: the five up to "Creating package please wait.." and one failure line, so "Package
    // done." never comes.
    QCOMPARE(seen.lines.size(), 6);
    QVERIFY2(seen.lines.last().startsWith("Send data failed: the package could not be written:"),
             qPrintable(seen.lines.last()));
    QCOMPARE(seen.okStates, (QList<bool>{false, true}));
    QCOMPARE(seen.busyStates, (QList<bool>{true, false}));
    QVERIFY(t.data().isOpen());
    QCOMPARE(mainComponents(t), 60);
}

void TestSendData::databaseHeldElsewhereIsNotPackaged() {
    TestDatabase t;
    fillRegister(t);
    // A second connection keeps the write-ahead log beside the file, so the file alone is
    // not the whole database.
    const QString name = "other-reader";
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
        other.setDatabaseName(t.folder() + "/Quorvel.db");
        QVERIFY(other.open());
        QVERIFY(scalarOf(other, "SELECT count(*) FROM HovedComp").isValid());

        Recorded seen;
        const Status status = sendData(t.data(), recording(seen));

        QVERIFY(!status);
        // No "Connection OK": the run stops after the three opening lines and reports the failure
        // as the fourth.
        QCOMPARE(seen.lines.size(), 4);
        QCOMPARE(seen.lines.mid(0, 3), kOpening);
        QVERIFY2(
            seen.lines.last().startsWith("Send data failed: the database could not be closed:"),
            qPrintable(seen.lines.last()));
        // The OK button only gets its final enable: the run fails before disabling it or writing a
        // package.
        QCOMPARE(seen.okStates, QList<bool>{true});
        QVERIFY(!QFileInfo::exists(sendPackagePath(t.data())));
        QVERIFY(t.data().isOpen());
        QCOMPARE(mainComponents(t), 60);
        other.close();
    }
    // Removed after the block ends, so no QSqlDatabase handle to the connection is still alive at
    // removal.
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TestSendData)
#include "tst_senddata.moc"
