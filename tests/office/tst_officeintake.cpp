// Packages taken into the office database: what is applied, what is refused and why, and
// that a refused or repeated package changes nothing.
#include "OfficeFixture.h"
#include "TestPackages.h"
#include "office/ChainState.h"
#include "office/ChainVerify.h"
#include "office/JournalCheck.h"
#include "office/OfficeSchema.h"
#include "office/PackageIntake.h"

#include <QTest>
#include <thread>

using namespace testpackages;

class TestOfficeIntake : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedPackages_data();
    void refusedPackages();
    void changesApplyInSeqOrder();
    void packageSentTwiceAppliesOnce();
    void changesBeforeAnySnapshotAskForOne();
    void newGenerationReplacesCopyAndKeepsHistory();
    void snapshotPartsApplyWhenAllHaveCome();
    void concurrentSendsOfOneVesselApplyOnce();
    void sendsOfOtherVesselsDoNotWait();
    void journalCheckFindsMissingSeqs();
    void chainStateIsKeptPerVessel();
    void chainedPackagesAreVerified();
    void verifyFindsTampering_data();
    void verifyFindsTampering();
    void olderOfficeGainsChainState();

private:
    office::Answer take(int vesselId, const QByteArray& bytes);
    // A vessel holding `identity` at generation 1, Seq 10, with jobs 1 to 3; `head`: the
    // chain head its snapshot brought ("" for none).
    int readyVessel(const QString& name, const QString& identity, const QByteArray& head = {});

    // The fixture owns the database and its layout and is shared by every test, so vessels made in
    // one test stay for the next; this is why each test uses its own register identity.
    OfficeFixture m_office;
};

void TestOfficeIntake::initTestCase() {
    // If the fixture cannot start, the reason it returns is non-empty, and QSKIP skips every test
    // in the class instead of failing them.
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office's tests: ") + why));
}

// Builds a fresh PackageIntake on the fixture's shared connection for each call, so only what the
// database holds carries over from one take to the next.
office::Answer TestOfficeIntake::take(int vesselId, const QByteArray& bytes) {
    return office::PackageIntake(m_office.db(), m_office.layout()).take(vesselId, bytes);
}

int TestOfficeIntake::readyVessel(const QString& name, const QString& identity,
                                  const QByteArray& head) {
    const int vessel = m_office.addVessel(name);
    // snapshot(identity, 1, 10, 3) gives generation 1 at Seq 10 with jobs 1 to 3, so the next
    // change the office expects is Seq 11; the gap, order and overlap checks below all count from
    // there.
    Package ready = snapshot(identity, 1, 10, 3);
    ready.manifest.chainHead = QString::fromUtf8(head);
    const office::Answer answer = take(vessel, bytesOf(ready));
    // Setup does not stop on a refusal: it logs the reason, and the caller's own comparisons then
    // fail.
    if (answer.httpStatus != 200)
        qWarning() << name << answer.ack.reason;
    return vessel;
}

void TestOfficeIntake::refusedPackages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("chained"); // sent to a vessel whose register sends its chain

    // Every unchained row goes to the vessel that holds this identity, so each package has only
    // the one fault made below.
    const QString ours = QStringLiteral("refused-register");
    const QByteArray good = bytesOf(changes(ours, 1, {insertJob(11, 4, "Job 4")}));
    QByteArray flipped = good;
    // XOR with 0x55 flips bits of the middle byte, so the package keeps its length but its content
    // changes; the office reports this as damaged.
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x55);

    auto backwards = changes(ours, 1, {insertJob(11, 4, "Job 4"), insertJob(12, 5, "Job 5")});
    // Swapping the two Seqs makes the package list Seq 12 before Seq 11.
    std::swap(backwards.changes[0].seq, backwards.changes[1].seq);
    auto miscounted = changes(ours, 1, {insertJob(11, 4, "Job 4")});
    // The manifest claims 2 Jobber rows while the package carries one.
    miscounted.manifest.rowCounts[QStringLiteral("Jobber")] = 2;
    auto unknownTable = changes(ours, 1, {insertJob(11, 4, "Job 4")});
    unknownTable.changes[0].table = QStringLiteral("Lonn");
    unknownTable.manifest.rowCounts = {{QStringLiteral("Lonn"), 1}};
    auto unknownColumn = changes(ours, 1, {insertJob(11, 4, "Job 4")});
    unknownColumn.changes[0].after->insert(QStringLiteral("Lonn"), 1);
    auto notWhole = changes(ours, 1, {insertJob(11, 4, "Job 4")});
    notWhole.changes[0].after->insert(QStringLiteral("IsDateJob"), QStringLiteral("yes"));
    // Seq 11 inserts a new job, but Seq 12 updates job 99, which the office's copy of jobs 1 to 3
    // never had.
    auto lateRow = changes(ours, 1, {insertJob(11, 4, "Job 4"), updateJob(12, 99, "a", "b")});

    QTest::newRow("damaged bytes") << flipped << 400 << "damaged" << false;
    // Dropping the last 40 bytes leaves a truncated package, which is reported as damaged like the
    // flipped one.
    QTest::newRow("cut short") << good.left(good.size() - 40) << 400 << "damaged" << false;
    QTest::newRow("not a package")
        << QByteArray("{\"kind\": \"changes\"}") << 400 << "damaged" << false;
    // "other-register" is held by the vessel Other, so sending it to this vessel gives 403 and not
    // 400.
    QTest::newRow("another vessel's register")
        << bytesOf(changes(QStringLiteral("other-register"), 1, {insertJob(11, 4, "Job 4")})) << 403
        << "belongs to another vessel" << false;
    // The held Seq is 10 and this package starts at 12, so the office answers 409 and asks for Seq
    // 11.
    QTest::newRow("gap") << bytesOf(changes(ours, 1, {insertJob(12, 4, "Job 4")})) << 409
                         << "from Seq 11" << false;
    QTest::newRow("Seq backwards") << bytesOf(backwards) << 400 << "Seq" << false;
    QTest::newRow("counts disagree with rows")
        << bytesOf(miscounted) << 400 << "rowCounts" << false;
    QTest::newRow("unknown table") << bytesOf(unknownTable) << 400 << "Lonn" << false;
    QTest::newRow("unknown column")
        << bytesOf(unknownColumn) << 400 << "\"Lonn\" is unknown" << false;
    QTest::newRow("not a whole number") << bytesOf(notWhole) << 400 << "IsDateJob" << false;
    // The first row would apply: the whole package is refused all the same.
    QTest::newRow("update of a row the copy lacks")
        << bytesOf(lateRow) << 400 << "\"99\" is not in the office's copy" << false;

    // A register whose chain was rewritten on the ship no longer chains from the head held.
    const QString chainedRegister = QStringLiteral("chained-register");
    // The vessel Hashed holds kSnapshotHead, and a package chained from a head of 64 'b' bytes
    // cannot follow on from it.
    QTest::newRow("does not chain from the held head")
        << bytesOf(chained(changes(chainedRegister, 1, {insertJob(11, 4, "Job 4")}),
                           QByteArray(64, 'b')))
        << 400 << "do not chain" << true;
    // Without chained(...) the package carries no chain head at all, and the office refuses that
    // for a vessel whose snapshot brought one.
    QTest::newRow("no chain head where one is held")
        << bytesOf(changes(chainedRegister, 1, {insertJob(11, 4, "Job 4")})) << 400
        << "carries no chain head" << true;
    // A resend of Hashed's own snapshot that differs only in its chain head.
    Package otherHead = snapshot(chainedRegister, 1, 10, 3);
    otherHead.manifest.chainHead = QString(64, QLatin1Char('c'));
    QTest::newRow("sent again with another head")
        << bytesOf(otherHead) << 400 << "not the one the office holds" << true;
}

void TestOfficeIntake::refusedPackages() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, httpStatus);
    QFETCH(QString, reason);
    QFETCH(bool, chained);
    QVERIFY(!bytes.isEmpty());
    // QTest calls this function once per data row. The static locals are made at the first row and
    // reused by every later row, so the three vessels and their held state persist across rows,
    // and each row checks that its refusal left both vessels unchanged.
    static const int other = readyVessel(QStringLiteral("Other"), QStringLiteral("other-register"));
    static const int headless =
        readyVessel(QStringLiteral("Refused"), QStringLiteral("refused-register"));
    static const int hashed =
        readyVessel(QStringLiteral("Hashed"), QStringLiteral("chained-register"), kSnapshotHead);
    // Chained rows go to Hashed; the rest go to the vessel holding "refused-register".
    const int vessel = chained ? hashed : headless;
    QVERIFY(other > 0 && vessel > 0);
    const QString before = m_office.heldOf(vessel);
    const QString otherBefore = m_office.heldOf(other);

    const office::Answer answer = take(vessel, bytes);
    QCOMPARE(answer.httpStatus, httpStatus);
    QVERIFY2(answer.ack.reason.contains(reason), qPrintable(answer.ack.reason));
    // The ack status follows the HTTP status: 409 is reported as "gap", and every other code in
    // this table as "refused".
    QCOMPARE(answer.ack.status,
             httpStatus == 409 ? QStringLiteral("gap") : QStringLiteral("refused"));
    QCOMPARE(m_office.heldOf(vessel), before);
    QCOMPARE(m_office.heldOf(other), otherBefore);
    // 11 is the Seq after the held Seq 10.
    if (httpStatus == 409)
        QCOMPARE(answer.ack.needSeq, 11);
    // A package that does not chain marks the vessel's chain broken for the fleet to see.
    Result<office::ChainState> chain = office::chainStateOf(m_office.db(), vessel);
    QVERIFY(chain);
    // Only the chained rows mark the chain Broken, with the refusal reason as its detail. The
    // other vessel's chain stays Unchecked, because nothing sent to it was chained.
    QCOMPARE(chain->verdict,
             chained ? office::ChainVerdict::Broken : office::ChainVerdict::Unchecked);
    if (chained)
        QCOMPARE(chain->detail, answer.ack.reason);
}

void TestOfficeIntake::changesApplyInSeqOrder() {
    const int vessel = readyVessel(QStringLiteral("Ordered"), QStringLiteral("ordered-register"));
    QCOMPARE(m_office.heldOf(vessel),
             QStringLiteral("ordered-register/1/10 | 1=Job 1,2=Job 2,3=Job 3 | 0"));
    // Trace: insert job 4, rename job 2 to Overhaul, delete job 3, a mark at 14, then rename job 4
    // twice. The copy ends as jobs 1, 2 and 4 at Seq 16, and the trailing count goes from 0 to 6,
    // one per row sent.
    const office::Answer answer = take(
        vessel,
        bytesOf(changes(QStringLiteral("ordered-register"), 1,
                        {insertJob(11, 4, "Job 4"), updateJob(12, 2, "Job 2", "Overhaul"),
                         deleteJob(13, 3, "Job 3"), mark(14), updateJob(15, 4, "Job 4", "Inspect"),
                         updateJob(16, 4, "Inspect", "Inspect again")})));
    QCOMPARE(answer.httpStatus, 200);
    QCOMPARE(answer.ack.status, QStringLiteral("stored"));
    QCOMPARE(answer.ack.lastSeq, 16);
    QCOMPARE(m_office.heldOf(vessel),
             QStringLiteral("ordered-register/1/16 | 1=Job 1,2=Overhaul,4=Inspect again | 6"));
    // The fleet page's counts were made again with the package, not left to its reader.
    QCOMPARE(m_office.scalar("SELECT last_seq FROM quorvel.vessel_count WHERE vessel_id = $1",
                             {pg::number(vessel)}),
             16);
    // The journal rows are kept as received.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.journal WHERE vessel_id = $1 AND"
                             " op = 'mark' AND after->>'event' = 'backup restored'",
                             {pg::number(vessel)}),
             1);
}

void TestOfficeIntake::packageSentTwiceAppliesOnce() {
    const int vessel = readyVessel(QStringLiteral("Twice"), QStringLiteral("twice-register"));
    // insertedJobs(11, 5, 10) covers Seqs 11 to 15 and inserts five jobs, so the held Seq becomes
    // 15.
    const QByteArray package =
        bytesOf(changes(QStringLiteral("twice-register"), 1, insertedJobs(11, 5, 10)));
    QCOMPARE(take(vessel, package).httpStatus, 200);
    const QString once = m_office.heldOf(vessel);
    QVERIFY(once.endsWith(QLatin1String("| 5")));
    // The same bytes sent again are still answered as stored with lastSeq 15, yet the held copy
    // stays identical.
    const office::Answer again = take(vessel, package);
    QCOMPARE(again.httpStatus, 200);
    QCOMPARE(again.ack.status, QStringLiteral("stored"));
    QCOMPARE(again.ack.lastSeq, 15);
    QCOMPARE(m_office.heldOf(vessel), once);
    // An older package that overlaps what is held applies only its newer rows.
    const QByteArray overlapping =
        bytesOf(changes(QStringLiteral("twice-register"), 1, insertedJobs(14, 4, 13)));
    // Seqs 14 to 17 arrive while 15 is held: 14 and 15 are skipped and 16 and 17 apply. That gives
    // 3 jobs from the snapshot + 5 + 2 = 10 jobs, and last_seq becomes 17.
    QCOMPARE(take(vessel, overlapping).httpStatus, 200);
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.\"Jobber\" WHERE vessel_id = $1",
                             {pg::number(vessel)}),
             3 + 5 + 2);
    QCOMPARE(
        m_office.scalar("SELECT last_seq FROM quorvel.vessel WHERE id = $1", {pg::number(vessel)}),
        17);
}

void TestOfficeIntake::changesBeforeAnySnapshotAskForOne() {
    // A vessel added without any snapshot has no copy to apply changes to.
    const int vessel = m_office.addVessel(QStringLiteral("Fresh"));
    const QString before = m_office.heldOf(vessel);
    const office::Answer answer =
        take(vessel, bytesOf(changes(QStringLiteral("fresh-register"), 1, insertedJobs(1, 2, 1))));
    QCOMPARE(answer.httpStatus, 409);
    QCOMPARE(answer.ack.status, QStringLiteral("gap"));
    // needSeq 0, together with a reason naming "snapshot", asks the ship for a whole snapshot
    // rather than for missing Seqs.
    QCOMPARE(answer.ack.needSeq, 0);
    QVERIFY2(answer.ack.reason.contains(QLatin1String("snapshot")), qPrintable(answer.ack.reason));
    QCOMPARE(m_office.heldOf(vessel), before);
}

void TestOfficeIntake::newGenerationReplacesCopyAndKeepsHistory() {
    const QString identity = QStringLiteral("restored-register");
    const int vessel = readyVessel(QStringLiteral("Restored"), identity);
    // Generation 1 grows to Seq 13 with jobs 4 to 6, which adds three journal rows.
    QCOMPARE(take(vessel, bytesOf(changes(identity, 1, insertedJobs(11, 3, 4)))).httpStatus, 200);

    // The ship restored a backup: generation 2 comes as a snapshot.
    QCOMPARE(take(vessel, bytesOf(changes(identity, 2, insertedJobs(21, 1, 60)))).httpStatus, 409);
    // Changes of generation 2 sent before its snapshot got 409. This snapshot, at generation 2 and
    // Seq 20 with jobs 50 and 51, replaces the whole copy, so jobs 1 to 6 are gone.
    const office::Answer restored = take(vessel, bytesOf(snapshot(identity, 2, 20, 2, 50)));
    QCOMPARE(restored.httpStatus, 200);
    QCOMPARE(restored.ack.generation, 2);
    QCOMPARE(m_office.heldOf(vessel),
             QStringLiteral("restored-register/2/20 | 50=Job 50,51=Job 51 | 3"));
    // The three generation 1 journal rows survive the restore, which is why the trailing count on
    // the held line stays 3.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.journal WHERE vessel_id = $1 AND"
                             " generation = 1",
                             {pg::number(vessel)}),
             3);

    // What the ship made before the restore is refused; the new generation goes on.
    const office::Answer stale =
        take(vessel, bytesOf(changes(identity, 1, insertedJobs(14, 1, 7))));
    // A generation 1 package sent after generation 2 is held is refused outright with 400, not
    // treated as a gap.
    QCOMPARE(stale.httpStatus, 400);
    QVERIFY2(stale.ack.reason.contains(QLatin1String("generation 2")),
             qPrintable(stale.ack.reason));
    // The same generation 2 package that was a gap before now follows Seq 20 and applies, and the
    // trailing count rises to 4.
    QCOMPARE(take(vessel, bytesOf(changes(identity, 2, insertedJobs(21, 1, 60)))).httpStatus, 200);
    QCOMPARE(m_office.heldOf(vessel),
             QStringLiteral("restored-register/2/21 | 50=Job 50,51=Job 51,60=Job 60 | 4"));
}

void TestOfficeIntake::snapshotPartsApplyWhenAllHaveCome() {
    const QString identity = QStringLiteral("parted-register");
    const int vessel = readyVessel(QStringLiteral("Parted"), identity);
    const QString before = m_office.heldOf(vessel);
    // Two parts of one snapshot at Seq 30: jobs 100 and 101 in the first, job 102 in the second.
    auto first = snapshot(identity, 1, 30, 2, 100);
    auto second = snapshot(identity, 1, 30, 1, 102);
    // With parts set to 2, the first part alone must leave the copy untouched.
    first.manifest.parts = second.manifest.parts = 2;
    second.manifest.part = 2;

    QCOMPARE(take(vessel, bytesOf(first)).httpStatus, 200);
    QCOMPARE(m_office.heldOf(vessel), before);
    QCOMPARE(take(vessel, bytesOf(first)).httpStatus, 200); // a part sent again
    QCOMPARE(m_office.heldOf(vessel), before);
    // The snapshot is applied only when part 2 arrives, replacing jobs 1 to 3 with 100 to 102. The
    // stored parts are then cleared from snapshot_part.
    const office::Answer last = take(vessel, bytesOf(second));
    QCOMPARE(last.httpStatus, 200);
    QCOMPARE(last.ack.lastSeq, 30);
    QCOMPARE(m_office.heldOf(vessel),
             QStringLiteral("parted-register/1/30 | 100=Job 100,101=Job 101,102=Job 102 | 0"));
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.snapshot_part WHERE vessel_id = $1",
                             {pg::number(vessel)}),
             0);
}

void TestOfficeIntake::concurrentSendsOfOneVesselApplyOnce() {
    const QString identity = QStringLiteral("busy-register");
    const int vessel = readyVessel(QStringLiteral("Busy"), identity);
    // 300 inserts from Seq 11 to Seq 310, with the same bytes for every sender.
    const QByteArray package = bytesOf(changes(identity, 1, insertedJobs(11, 300, 1000)));
    constexpr int senders = 4;
    // Each thread gets its own connection; the fixture's db() connection is not shared across
    // threads here.
    std::vector<std::unique_ptr<pg::Connection>> connections;
    for (int i = 0; i < senders; ++i) {
        connections.push_back(m_office.connect());
        QVERIFY(connections.back());
    }
    std::vector<int> statuses(senders, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < senders; ++i)
        threads.emplace_back([&, i] {
            statuses[size_t(i)] = office::PackageIntake(*connections[size_t(i)], m_office.layout())
                                      .take(vessel, package)
                                      .httpStatus;
        });
    for (std::thread& thread : threads)
        thread.join();
    // All four senders are answered 200, yet the counts show one application: 3 + 300 = 303 jobs
    // and 300 journal rows.
    for (int status : statuses)
        QCOMPARE(status, 200);
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.\"Jobber\" WHERE vessel_id = $1",
                             {pg::number(vessel)}),
             303);
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.journal WHERE vessel_id = $1",
                             {pg::number(vessel)}),
             300);
}

void TestOfficeIntake::sendsOfOtherVesselsDoNotWait() {
    const int held = readyVessel(QStringLiteral("Held"), QStringLiteral("held-register"));
    const int free = readyVessel(QStringLiteral("Free"), QStringLiteral("free-register"));
    // A send of vessel "Held" in the middle of its apply.
    auto busy = m_office.connect();
    QVERIFY(busy);
    QVERIFY(busy->run("BEGIN"));
    QVERIFY(busy->run("SELECT 1 FROM quorvel.vessel WHERE id = $1 FOR UPDATE", {pg::number(held)}));

    // A wait turns into a failure instead of a hang.
    auto other = m_office.connect();
    QVERIFY(other);
    // lock_timeout makes PostgreSQL cancel a statement that waits more than two seconds for a
    // lock, so a blocked take returns an error instead of hanging the test.
    QVERIFY(other->run("SET lock_timeout = '2s'"));
    office::PackageIntake intake(*other, m_office.layout());
    // The Free vessel's row is not locked, so its take succeeds on this connection while Held
    // stays locked.
    QCOMPARE(
        intake.take(free, bytesOf(changes("free-register", 1, insertedJobs(11, 2, 4)))).httpStatus,
        200);
    // Held's take waits on the locked row, hits the timeout and is answered 500. Nothing was
    // applied, so the same package succeeds once the lock is released.
    QCOMPARE(
        intake.take(held, bytesOf(changes("held-register", 1, insertedJobs(11, 2, 4)))).httpStatus,
        500);
    QVERIFY(busy->run("ROLLBACK"));
    QCOMPARE(
        intake.take(held, bytesOf(changes("held-register", 1, insertedJobs(11, 2, 4)))).httpStatus,
        200);
}

void TestOfficeIntake::journalCheckFindsMissingSeqs() {
    const QString identity = QStringLiteral("checked-register");
    const int vessel = readyVessel(QStringLiteral("Checked"), identity);
    QCOMPARE(take(vessel, bytesOf(changes(identity, 1, insertedJobs(11, 5, 4)))).httpStatus, 200);
    // A second snapshot of the same generation accounts for the Seqs it covers.
    QCOMPARE(take(vessel, bytesOf(snapshot(identity, 1, 30, 2))).httpStatus, 200);
    QCOMPARE(take(vessel, bytesOf(changes(identity, 1, insertedJobs(31, 3, 40)))).httpStatus, 200);

    // Trace: the journal holds Seqs 11 to 15 and 31 to 33, 8 rows in all. The snapshot at Seq 30
    // accounts for 16 to 30, so nothing between 11 and 33 is missing.
    Result<QList<office::GenerationCheck>> whole = office::checkJournal(m_office.db(), vessel);
    QVERIFY2(whole, qPrintable(whole.message()));
    QCOMPARE(whole->size(), 1);
    QCOMPARE(whole->at(0).rows, 8);
    QCOMPARE(whole->at(0).firstSeq, 11);
    QCOMPARE(whole->at(0).lastSeq, 33);
    QVERIFY(whole->at(0).missing.isEmpty());

    // Removing Seqs 13 and 14 leaves one hole, reported as the single range (13, 14).
    QVERIFY(
        m_office.db().run("DELETE FROM quorvel.journal WHERE vessel_id = $1 AND seq IN (13, 14)",
                          {pg::number(vessel)}));
    Result<QList<office::GenerationCheck>> holed = office::checkJournal(m_office.db(), vessel);
    QVERIFY(holed);
    QCOMPARE(holed->at(0).missing.size(), 1);
    QCOMPARE(holed->at(0).missing.at(0), (QPair<qint64, qint64>(13, 14)));
}

void TestOfficeIntake::chainStateIsKeptPerVessel() {
    const int first = m_office.addVessel(QStringLiteral("Chained"));
    const int second = m_office.addVessel(QStringLiteral("Unchained"));
    // A vessel that was never checked reads as Unchecked with an empty checkedAt, even though no
    // state was recorded for it.
    Result<office::ChainState> never = office::chainStateOf(m_office.db(), first);
    QVERIFY2(never, qPrintable(never.message()));
    QCOMPARE(never->verdict, office::ChainVerdict::Unchecked);
    QVERIFY(never->checkedAt.isEmpty());

    QVERIFY(office::recordChainState(m_office.db(), first,
                                     {office::ChainVerdict::Verified, 40, {}, "40 rows fit"}));
    // The second record replaces the first: verdict, checkedSeq and detail all come from the
    // Broken record, and checkedAt is an ISO date.
    QVERIFY(office::recordChainState(m_office.db(), first,
                                     {office::ChainVerdict::Broken, 17, {}, "row 17"}));
    Result<office::ChainState> broken = office::chainStateOf(m_office.db(), first);
    QVERIFY(broken);
    QCOMPARE(broken->verdict, office::ChainVerdict::Broken);
    QCOMPARE(broken->checkedSeq, 17);
    QCOMPARE(broken->detail, QStringLiteral("row 17"));
    QVERIFY2(QDateTime::fromString(broken->checkedAt, Qt::ISODate).isValid(),
             qPrintable(broken->checkedAt));
    // Records for the first vessel do not touch the second.
    QCOMPARE(office::chainStateOf(m_office.db(), second)->verdict, office::ChainVerdict::Unchecked);
}

void TestOfficeIntake::chainedPackagesAreVerified() {
    const QString identity = QStringLiteral("verified-register");
    const int vessel = readyVessel(QStringLiteral("Verified"), identity, kSnapshotHead);
    // chained(...) links Seqs 11 to 13 from kSnapshotHead, the head the vessel's snapshot brought.
    // The take checks them and records Verified at Seq 13.
    const Package first = chained(changes(identity, 1, insertedJobs(11, 3, 4)), kSnapshotHead);
    QCOMPARE(take(vessel, bytesOf(first)).httpStatus, 200);
    Result<office::ChainState> afterFirst = office::chainStateOf(m_office.db(), vessel);
    QVERIFY(afterFirst);
    QCOMPARE(afterFirst->verdict, office::ChainVerdict::Verified);
    QCOMPARE(afterFirst->checkedSeq, 13);

    // The journal's own rows chain too; an overlapping package takes only its newer rows.
    const QByteArray headAt12 = chained(changes(identity, 1, insertedJobs(11, 2, 4)), kSnapshotHead)
                                    .manifest.chainHead.toUtf8();
    // Seq 13 repeats what is already held and is skipped; 14 and 15 are new. The update puts quote
    // characters into a value that is part of the chain.
    const Package second = chained(
        changes(identity, 1,
                {insertJob(13, 6, "Job 6"), updateJob(14, 4, "Job 4", "Overhaul \"A\""), mark(15)}),
        headAt12);
    const office::Answer answer = take(vessel, bytesOf(second));
    QCOMPARE(answer.httpStatus, 200);
    QCOMPARE(answer.ack.lastSeq, 15);
    // Seqs 11 to 15 each have a stored hash, five rows in all.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.journal WHERE vessel_id = $1 AND"
                             " hash IS NOT NULL",
                             {pg::number(vessel)}),
             5);
    // verifyVesselChain walks the stored journal rows rather than the packages, and finds them
    // fitting up to Seq 15.
    Result<office::ChainState> verified = office::verifyVesselChain(m_office.db(), vessel);
    QVERIFY2(verified, qPrintable(verified.message()));
    QCOMPARE(verified->verdict, office::ChainVerdict::Verified);
    QCOMPARE(verified->checkedSeq, 15);
    QVERIFY2(verified->detail.contains(QLatin1String("5 journal rows")),
             qPrintable(verified->detail));
}

void TestOfficeIntake::verifyFindsTampering_data() {
    QTest::addColumn<QByteArray>("tampering");
    QTest::addColumn<qint64>("brokenAt");
    QTest::addColumn<QString>("reason");

    // insertedJobs(11, 4, 4) puts jobs 4 to 7 at Seqs 11 to 14, so Seq 12 holds Job 5; rewriting
    // its after_text breaks the fit at 12.
    QTest::newRow("row changed") << QByteArray("UPDATE quorvel.journal SET after_text ="
                                               " replace(after_text, 'Job 5', 'Job 9') WHERE"
                                               " vessel_id = $1 AND seq = 12")
                                 << qint64(12) << "does not fit";
    // With Seq 12 gone, the first row found out of place is Seq 13.
    QTest::newRow("row removed")
        << QByteArray("DELETE FROM quorvel.journal WHERE vessel_id = $1 AND seq = 12") << qint64(13)
        << "missing";
    // Removing the last row is still caught at 14, even though no later row follows it.
    QTest::newRow("last row removed")
        << QByteArray("DELETE FROM quorvel.journal WHERE vessel_id = $1 AND seq = 14") << qint64(14)
        << "missing";
    // A copy of Seq 14 put in as Seq 15 is reported at 15.
    QTest::newRow("row put in")
        << QByteArray("INSERT INTO quorvel.journal (vessel_id, identity, generation, seq, at,"
                      " user_name, tx_id, table_name, row_key, op, after, hash, after_text)"
                      " SELECT vessel_id, identity, generation, 15, at, user_name, tx_id,"
                      " table_name, row_key, op, after, hash, after_text FROM quorvel.journal"
                      " WHERE vessel_id = $1 AND seq = 14")
        << qint64(15) << "does not fit";
}

void TestOfficeIntake::verifyFindsTampering() {
    QFETCH(QByteArray, tampering);
    QFETCH(qint64, brokenAt);
    QFETCH(QString, reason);
    // The data tag gives each row its own identity and vessel name, so every row starts from a
    // fresh vessel.
    const QString identity = QStringLiteral("tampered-") + QLatin1String(QTest::currentDataTag());
    const int vessel = readyVessel(QLatin1String(QTest::currentDataTag()), identity, kSnapshotHead);
    QCOMPARE(
        take(vessel, bytesOf(chained(changes(identity, 1, insertedJobs(11, 4, 4)), kSnapshotHead)))
            .httpStatus,
        200);
    // The chain verifies before the tampering, so the Broken verdict below comes from the SQL
    // alone.
    QCOMPARE(office::verifyVesselChain(m_office.db(), vessel)->verdict,
             office::ChainVerdict::Verified);

    QVERIFY(m_office.db().run(tampering, {pg::number(vessel)}));
    Result<office::ChainState> found = office::verifyVesselChain(m_office.db(), vessel);
    QVERIFY2(found, qPrintable(found.message()));
    QCOMPARE(found->verdict, office::ChainVerdict::Broken);
    QCOMPARE(found->checkedSeq, brokenAt);
    QVERIFY2(found->detail.contains(reason), qPrintable(found->detail));
    // verifyVesselChain also records its verdict, so chainStateOf reads Broken afterwards.
    QCOMPARE(office::chainStateOf(m_office.db(), vessel)->verdict, office::ChainVerdict::Broken);
}

void TestOfficeIntake::olderOfficeGainsChainState() {
    // An office database made before the chain came ashore.
    pg::Connection& db = m_office.db();
    // Removes what the chain added to the schema, leaving a journal without hash, before_text and
    // after_text.
    QVERIFY(db.run("DROP TABLE quorvel.chain_state"));
    QVERIFY(db.run("ALTER TABLE quorvel.journal DROP COLUMN hash, DROP COLUMN before_text,"
                   " DROP COLUMN after_text"));
    // createSchema, run on this older schema, must add the table and all three columns back, as
    // the column count of 3 below checks.
    QVERIFY(office::createSchema(db, m_office.layout()));
    const int vessel = m_office.addVessel(QStringLiteral("Upgraded"));
    QVERIFY(office::recordChainState(m_office.db(), vessel,
                                     {office::ChainVerdict::Verified, 3, {}, {}}));
    QCOMPARE(office::chainStateOf(m_office.db(), vessel)->verdict, office::ChainVerdict::Verified);
    QCOMPARE(m_office.scalar("SELECT count(*) FROM information_schema.columns WHERE"
                             " table_schema = 'quorvel' AND table_name = 'journal' AND"
                             " column_name IN ('hash', 'before_text', 'after_text')"),
             3);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOfficeIntake)
#include "tst_officeintake.moc"
