// quorvel-sync, the office link by file: export writes the pending packages, ack records the
// office's answer, and doing either twice does no harm.
#include "TestEnvironment.h"
#include "ToolProcess.h"
#include "data/Journal.h"
#include "sync/OfficeLink.h"
#include "sync/Package.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace quorvel::sync;

namespace {

// Runs the quorvel-sync binary whose path the build passes in as QUORVEL_SYNC_TOOL, and returns
// its exit code and standard error.
ToolRun sync(const QStringList& args) {
    return runTool(QStringLiteral(QUORVEL_SYNC_TOOL), args);
}

// Writes the acknowledgement as ackToJson renders it, replacing any earlier answer at the same
// path.
void writeAck(const QString& path, const Ack& ack) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ackToJson(ack));
}

// The packages in `folder`, read back, in the order of their names.
std::vector<Package> packagesIn(const QString& folder) {
    std::vector<Package> packages;
    // Only *.qvp files, sorted by name, so an .ack.json lying beside the packages is skipped.
    for (const QString& name : QDir(folder).entryList({"*.qvp"}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        Result<Package> package = readPackage(file.readAll());
        if (!package)
            qFatal("%s: %s", qPrintable(name), qPrintable(package.message()));
        packages.push_back(std::move(*package));
    }
    return packages;
}

// The newest Seq in Endringslogg, the point an export of everything has to reach.
qint64 lastSeq(const TestDatabase& t) {
    return t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
}

} // namespace

class TestSyncTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void exportAndAcknowledgeByFile();
    void badInput_data();
    void badInput();
    void tokenFromStandardInput();
};

void TestSyncTool::exportAndAcknowledgeByFile() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {100, "Main engine"});
    // The register's identity and generation; an acknowledgement naming another identity is
    // rejected, as the badInput row "another register's" shows.
    const journal::RegisterIdentity identity = journal::identityOf(t.db());
    QTemporaryDir outbox;

    // Nothing acknowledged yet: the whole register.
    ToolRun run = sync({"export", "--data-dir", t.folder(), outbox.path()});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    std::vector<Package> written = packagesIn(outbox.path());
    QCOMPARE(written.size(), size_t(1));
    QCOMPARE(written[0].manifest.kind, QString(kSnapshotKind));
    // Everything after this sequence counts as new once the snapshot is acknowledged; the later
    // checks are measured from it.
    const qint64 snapshotSeq = written[0].manifest.lastSeq;

    // Exported twice before an answer: the same package again, under the same name.
    const QStringList names = QDir(outbox.path()).entryList(QDir::Files);
    QCOMPARE(sync({"export", "--data-dir", t.folder(), outbox.path()}).code, 0);
    // The same file list as before: the second export left the same name and added nothing.
    QCOMPARE(QDir(outbox.path()).entryList(QDir::Files), names);

    // The acknowledgement lies beside the package, named after it with .ack.json appended.
    const QString ackFile = outbox.filePath(names.first() + ".ack.json");
    // A stored answer for this register that reaches snapshotSeq, the end of the exported
    // snapshot.
    writeAck(ackFile, {kAckStored, identity.identity, identity.generation, snapshotSeq, 0, {}});
    // Acknowledging the same answer twice must succeed both times.
    for (int twice = 0; twice < 2; ++twice) {
        run = sync({"ack", "--data-dir", t.folder(), ackFile});
        QVERIFY2(run.code == 0, qPrintable(run.err));
    }
    // With everything acknowledged and no change since, export exits with 3.
    QCOMPARE(sync({"export", "--data-dir", t.folder(), outbox.path()}).code, 3);

    // Later changes go as changes after what the office holds.
    t.insert("HovedComp", {"CompNr", "Navnet"}, {101, "Generator"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {102, "Boiler"});
    QTemporaryDir second;
    QCOMPARE(sync({"export", "--data-dir", t.folder(), second.path()}).code, 0);
    written = packagesIn(second.path());
    QCOMPARE(written.size(), size_t(1));
    // A changes-only package starts right after the acknowledged snapshot and ends at the newest
    // Seq, so both new rows go in one package.
    QCOMPARE(written[0].manifest.firstSeq, snapshotSeq + 1);
    QCOMPARE(written[0].manifest.lastSeq, lastSeq(t));

    // The office lost the first of them: a gap moves the next export back to it.
    writeAck(ackFile, {kAckGap, identity.identity, identity.generation, snapshotSeq - 1,
                       snapshotSeq, "Seq missing"});
    // The gap answer makes ack exit with 1, and its message says where the office needs changes
    // from.
    run = sync({"ack", "--data-dir", t.folder(), ackFile});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("needs the changes from"), qPrintable(run.err));
    QTemporaryDir third;
    QCOMPARE(sync({"export", "--data-dir", t.folder(), third.path()}).code, 0);
    // The next export starts again at snapshotSeq, the sequence the gap answer named, although a
    // stored answer had covered it before.
    QCOMPARE(packagesIn(third.path()).at(0).manifest.firstSeq, snapshotSeq);
}

void TestSyncTool::badInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("ackJson");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // $ stands for the register's data folder, @ for an acknowledgement file.
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << "Usage";
    QTest::newRow("export without a folder")
        << QStringList{"export"} << QByteArray() << 2 << "Usage";
    QTest::newRow("unknown option")
        << QStringList{"ack", "--all", "@"} << QByteArray() << 2 << "Usage";
    QTest::newRow("export to a missing folder")
        << QStringList{"export", "--data-dir", "$", "/nonexistent/outbox"} << QByteArray() << 3
        << "does not exist";
    QTest::newRow("export without a register")
        << QStringList{"export", "--data-dir", "/nonexistent", "/tmp"} << QByteArray() << 3
        << "there is no database";
    QTest::newRow("missing acknowledgement")
        << QStringList{"ack", "--data-dir", "$", "/nonexistent/a.ack.json"} << QByteArray() << 3
        << "does not exist";
    QTest::newRow("not an acknowledgement") << QStringList{"ack", "--data-dir", "$", "@"}
                                            << QByteArray("<html>") << 2 << "not a JSON object";
    // A well-formed stored answer whose identity is someone-else must still be rejected, with 2.
    QTest::newRow("another register's")
        << QStringList{"ack", "--data-dir", "$", "@"}
        << ackToJson({kAckStored, "someone-else", 1, 5, 0, {}}) << 2 << "another register";
    // The text refused is only a marker: badInput swaps it for a real refused answer, since the
    // register's identity exists only once the row's TestDatabase has been made.
    QTest::newRow("refused") << QStringList{"ack", "--data-dir", "$", "@"} << QByteArray("refused")
                             << 1 << "the office refused the package: identity of another vessel";
}

void TestSyncTool::badInput() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, ackJson);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestDatabase t;
    // Every row writes an ack file, empty when ackJson is empty, so @ names a file that exists;
    // only "missing acknowledgement" names a missing one.
    const QString ackFile = QDir(t.folder()).filePath("answer.ack.json");
    if (ackJson == "refused")
        ackJson = ackToJson({kAckRefused, journal::identityOf(t.db()).identity, 1, 0, 0,
                             "identity of another vessel"});
    QFile file(ackFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ackJson);
    file.close();
    // $ and @ are replaced inside every argument, so a path such as $/x keeps its suffix.
    args.replaceInStrings("$", t.folder()).replaceInStrings("@", ackFile);
    const ToolRun run = sync(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestSyncTool::tokenFromStandardInput() {
    QTemporaryDir folder;
    for (const auto& [input, code] :
         {std::pair{QByteArray("two words\n"), 2}, std::pair{QByteArray("tok-9f8e7d\n"), 0}}) {
        QProcess tool;
        tool.start(QStringLiteral(QUORVEL_SYNC_TOOL), {"token", "--data-dir", folder.path()});
        QVERIFY(tool.waitForStarted());
        tool.write(input);
        // Closing the write channel gives the tool end of input, so it does not wait for more.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), code);
        // Never echoed.
        QVERIFY(!tool.readAll().contains("tok-9f8e7d"));
    }
    // After both runs readToken returns the accepted token, without the newline that came with it
    // on standard input.
    QCOMPARE(*readToken(folder.path()), QByteArray("tok-9f8e7d"));
}

QTEST_GUILESS_MAIN(TestSyncTool)
#include "tst_synctool.moc"
