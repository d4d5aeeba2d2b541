// Sending to the office over a link that breaks: a package counts as sent only on the
// office's "stored", a failed send says so and loses nothing, and the next send brings the
// office level without applying anything twice.
#include "FakeOffice.h"
#include "TestEnvironment.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "sync/OfficeSend.h"
#include "sync/SyncState.h"

#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel::sync;

namespace {

const QByteArray kToken = "vessel-token-7f3a";

struct Run {
    QStringList lines;
    bool sent = false;
};

// Runs one OfficeSend to its end against `office` and gathers every line it reports. A send still
// running after 20 seconds ends the whole test program with the lines so far, rather than hanging.
// `sent` is the first argument of the first finished signal. The 3-second transfer timeout keeps a
// cut link from holding a test for long.
Run send(TestDatabase& t, const QUrl& office, const QByteArray& token = kToken) {
    OfficeSend send({office, token, t.data().path(), t.folder()});
    send.setTransferTimeout(3000);
    Run run;
    QObject::connect(&send, &OfficeSend::line, [&](const QString& text) { run.lines << text; });
    QSignalSpy finished(&send, &OfficeSend::finished);
    send.start();
    if (!finished.wait(20000))
        qFatal("the send did not finish: %s", qPrintable(run.lines.join(" | ")));
    run.sent = finished.first().first().toBool();
    return run;
}

// Inserts rows numbered `from` to `from + count - 1`. The tests count each row as one journal
// change: adding two gives "Package done: 2 changes.".
void addComponents(TestDatabase& t, int from, int count) {
    for (int i = 0; i < count; ++i)
        t.insert("HovedComp", {"CompNr", "Navnet"}, {from + i, QStringLiteral("Pump %1").arg(i)});
}

qint64 lastSeq(const TestDatabase& t) {
    // An empty journal gives a null max, which reads as 0.
    return t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
}

// Every row applied once, in order, and the office level with the ship.
void verifyLevel(const FakeOffice& office, const TestDatabase& t, qint64 from) {
    // appliedSeqs holds only journal rows, never snapshot rows. With `from` 4 and the ship at 6,
    // it must be exactly [4, 5, 6]: nothing before `from`, no repeats and no holes.
    QCOMPARE(office.lastSeq, lastSeq(t));
    QList<qint64> expected;
    for (qint64 seq = from; seq <= lastSeq(t); ++seq)
        expected << seq;
    QCOMPARE(office.appliedSeqs, expected);
}

// This is the last line of every failed send checked below.
const QString kNothingLost =
    "Nothing is lost: the changes stay in the register and go with the next send.";

} // namespace

class TestOfficeSend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void wholeRegisterFirstThenOnlyChanges();
    void brokenLinkLosesNothing_data();
    void brokenLinkLosesNothing();
    void refusedWithoutLosingAnything();
    void officeAnswers_data();
    void officeAnswers();
    void gapMakesThePackagesAgain();
};

void TestOfficeSend::wholeRegisterFirstThenOnlyChanges() {
    TestDatabase t;
    addComponents(t, 100, 3);
    FakeOffice office(kToken);

    const Run first = send(t, office.url());
    QVERIFY(first.sent);
    // The size depends on how many tables an empty register has; its line's shape does not.
    QStringList lines = first.lines;
    // The fifth line carries the package size. It is checked by its pattern, then replaced so the
    // whole list can be compared.
    QVERIFY(lines.size() > 4);
    QVERIFY2(QRegularExpression("^Resulting file is: \\d+ kb$").match(lines[4]).hasMatch(),
             qPrintable(lines[4]));
    lines[4] = "Resulting file is: N kb";
    QCOMPARE(lines,
             QStringList({"Please wait.. Trying to connect to server..", "Connection OK",
                          "Creating package please wait..",
                          "Package done: the whole register, part 1 of 1 (3 rows).",
                          "Resulting file is: N kb", "Trying to send file to server, please wait..",
                          "Data sent to server was OK."}));
    // The first send is the whole register, so the office takes the ship's identity and generation
    // and stands at the ship's last seq.
    const journal::RegisterIdentity identity = journal::identityOf(t.db());
    QCOMPARE(office.identity, identity.identity);
    QCOMPARE(office.generation, identity.generation);
    QCOMPARE(office.lastSeq, lastSeq(t));
    QCOMPARE(office.snapshotRows, 3);
    const qint64 snapshotSeq = lastSeq(t);
    // On "stored", the ship records the office as acknowledged up to the snapshot's seq.
    QCOMPARE(*acknowledgedSeq(t.folder(), identity.identity, identity.generation).value(),
             snapshotSeq);

    addComponents(t, 200, 2);
    const Run second = send(t, office.url());
    QVERIFY(second.sent);
    // The second send carries only the two rows added since.
    QVERIFY2(second.lines.contains("Package done: 2 changes."), qPrintable(second.lines.join('|')));
    QCOMPARE(second.lines.last(), QStringLiteral("Data sent to server was OK."));
    verifyLevel(office, t, snapshotSeq + 1);

    const Run third = send(t, office.url());
    QVERIFY(third.sent);
    QCOMPARE(third.lines.last(), QStringLiteral("There are no new changes to send."));
    // With nothing new, no package is posted, leaving only the snapshot and the one change
    // package.
    QCOMPARE(office.posted.size(), 2);
}

void TestOfficeSend::brokenLinkLosesNothing_data() {
    QTest::addColumn<bool>("storedBeforeTheCut");
    QTest::newRow("cut while the package travels") << false;
    QTest::newRow("cut after the office stored it") << true;
}

void TestOfficeSend::brokenLinkLosesNothing() {
    QFETCH(bool, storedBeforeTheCut);
    TestDatabase t;
    addComponents(t, 100, 2);
    FakeOffice office(kToken);
    QVERIFY(send(t, office.url()).sent);
    const qint64 snapshotSeq = lastSeq(t);
    const journal::RegisterIdentity identity = journal::identityOf(t.db());

    addComponents(t, 200, 4);
    // The network layer tries a cut request again by itself: the link stays down for longer.
    int& drops = storedBeforeTheCut ? office.dropAfterStoring : office.dropWhileReceiving;
    drops = 10;
    const Run cut = send(t, office.url());
    drops = 0;
    QVERIFY(!cut.sent);
    // The line before kNothingLost gives the failure and its cause.
    QVERIFY2(cut.lines.at(cut.lines.size() - 2)
                 .startsWith("Send data failed: the package did not"
                             " reach the office: "),
             qPrintable(cut.lines.join('|')));
    QCOMPARE(cut.lines.last(), kNothingLost);
    QVERIFY(!cut.lines.contains("Data sent to server was OK."));
    // Not acknowledged, so the ship still counts it as unsent.
    QCOMPARE(*acknowledgedSeq(t.folder(), identity.identity, identity.generation).value(),
             snapshotSeq);
    // When cut after storing, the office has already applied the four changes; when cut in
    // transit, it holds only the snapshot.
    QCOMPARE(office.lastSeq, storedBeforeTheCut ? lastSeq(t) : snapshotSeq);

    // A change made after the cut goes with the next send as well.
    addComponents(t, 300, 1);
    const Run again = send(t, office.url());
    QVERIFY2(again.sent, qPrintable(again.lines.join('|')));
    QCOMPARE(again.lines.last(), QStringLiteral("Data sent to server was OK."));
    // After a cut that followed storage, the ship sends only the one change made since, not the
    // four the office already holds. After a cut in transit, it sends all five, starting right
    // after the snapshot.
    QVERIFY(again.lines.contains(storedBeforeTheCut ? "Package done: 1 changes."
                                                    : "Package done: 5 changes."));
    if (!storedBeforeTheCut)
        QCOMPARE(office.posted.last().firstSeq, snapshotSeq + 1);
    // Either way every seq after the snapshot is applied exactly once; in the stored case, the
    // retried copies were skipped by apply.
    verifyLevel(office, t, snapshotSeq + 1);
}

void TestOfficeSend::refusedWithoutLosingAnything() {
    TestDatabase t;
    addComponents(t, 100, 1);
    FakeOffice office(kToken);
    const QByteArray wrong = "not-the-token";
    // A wrong token is refused at the first request, before any package is made. That gives three
    // lines, and the token's text appears in none of them.
    const Run refused = send(t, office.url(), wrong);
    QVERIFY(!refused.sent);
    QCOMPARE(refused.lines,
             QStringList({"Please wait.. Trying to connect to server..",
                          "Send data failed: the office did not accept this vessel's token.",
                          kNothingLost}));
    QVERIFY(!refused.lines.join('\n').contains(wrong));

    // Nobody listens at the address: the office is down or the link is gone.
    QUrl closed = office.url();
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closed.setPort(probe.serverPort());
    }
    const Run down = send(t, closed);
    QVERIFY(!down.sent);
    // The three lines are the connection attempt, the failure naming the address, and
    // kNothingLost.
    QCOMPARE(down.lines.size(), 3);
    QVERIFY2(down.lines.at(1).startsWith("Send data failed: no connection to the office at "
                                         "http://127.0.0.1:"),
             qPrintable(down.lines.at(1)));
    QCOMPARE(office.posted.size(), 0);
    // For generation 1 of this register, nothing was ever acknowledged.
    QVERIFY(!acknowledgedSeq(t.folder(), journal::identityOf(t.db()).identity, 1)->has_value());
}

void TestOfficeSend::officeAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    // Each row gives the status and body the office answers the first package with, and the reason
    // the ship must report. A body that is not a stored ack fails the send, even with status 200.
    QTest::newRow("another vessel's register")
        << 403 << ackToJson({kAckRefused, {}, 0, 0, 0, "the identity belongs to another vessel"})
        << "the office did not store the package: the identity belongs to another vessel.";
    QTest::newRow("damaged on the way")
        << 400 << ackToJson({kAckRefused, {}, 0, 0, 0, "The package is damaged: Compression error"})
        << "the office did not store the package: The package is damaged: Compression error.";
    QTest::newRow("too large") << 413 << QByteArray()
                               << "the package is larger than the office takes.";
    QTest::newRow("server error") << 500 << QByteArray("<html>oops</html>")
                                  << "the office did not store the package: it answered 500.";
    QTest::newRow("200 without stored")
        << 200 << QByteArray("{}") << "the office did not store the package: it answered 200.";
}

void TestOfficeSend::officeAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    TestDatabase t;
    addComponents(t, 100, 1);
    FakeOffice office(kToken);
    // Only the first package gets this answer; the state request before it is answered as usual.
    office.nextAnswer = {status, body};
    const Run run = send(t, office.url());
    QVERIFY(!run.sent);
    QCOMPARE(run.lines.mid(run.lines.size() - 2),
             QStringList({"Send data failed: " + failure, kNothingLost}));
    const journal::RegisterIdentity identity = journal::identityOf(t.db());
    // A refused first send leaves no acknowledgement at all.
    QVERIFY(!acknowledgedSeq(t.folder(), identity.identity, identity.generation)->has_value());
    // The next send, answered as usual, brings the office level.
    QVERIFY(send(t, office.url()).sent);
    QCOMPARE(office.lastSeq, lastSeq(t));
}

void TestOfficeSend::gapMakesThePackagesAgain() {
    TestDatabase t;
    addComponents(t, 100, 1);
    FakeOffice office(kToken);
    QVERIFY(send(t, office.url()).sent);
    const qint64 snapshotSeq = lastSeq(t);
    addComponents(t, 200, 5);
    // The office says it holds two rows more than it does: the first package leaves a gap.
    office.claimsMore = 2;
    const Run run = send(t, office.url());
    QVERIFY2(run.sent, qPrintable(run.lines.join('|')));
    QVERIFY(run.lines.contains("The office needs earlier changes; making the packages again."));
    // The three packages are the snapshot, the one refused for the gap and the one made again.
    QCOMPARE(office.posted.size(), 3);
    QCOMPARE(office.posted.at(1).firstSeq, snapshotSeq + 3);
    QCOMPARE(office.posted.at(2).firstSeq, snapshotSeq + 1);
    verifyLevel(office, t, snapshotSeq + 1);
}

QTEST_GUILESS_MAIN(TestOfficeSend)
#include "tst_officesend.moc"
