// quorvel-office as the ships and the office's staff meet it: the HTTP API of `serve`, a
// server killed during an apply, a database that went away, and the commands.
#include "OfficeFixture.h"
#include "TestHttp.h"
#include "TestPackages.h"
#include "ToolProcess.h"
#include "office/VesselToken.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace testpackages;

// Tests share one fixture database and one server started in initTestCase, so vessels added by one
// test stay for the tests after it, and each test adds its own vessel to keep its sequence numbers
// apart.
class TestOfficeServer : public QObject {
    Q_OBJECT

private slots:
    // Skips every test when no database can be had, then registers vessel Sender and starts the
    // shared server against the fixture's cluster.
    void initTestCase();
    void commandsKeepOnlyTheTokensHash();
    void requestsWithoutTheVesselsTokenAreRefused_data();
    void requestsWithoutTheVesselsTokenAreRefused();
    void shipSendsAndReadsItsState();
    void bodyOverTheLimitIsRefusedUnread();
    void importAnswersEachFileWithAnAck();
    void verifyNamesTheRowThatDoesNotFit();
    void killedDuringApplyLeavesNothingHalfApplied();
    // Last: it stops the cluster.
    void stoppedDatabaseAnswersTryAgainLater();

private:
    // Runs the office tool with the cluster's environment so that the tool reaches the same
    // database as the fixture; callers check the exit code and the printed output.
    ToolRun office(const QStringList& args);
    // Looks a vessel's id up by name; a name not in the table is not handled.
    int vesselId(const QString& name);

    OfficeFixture m_office;
    // Shared server for every test except killedDuringApplyLeavesNothingHalfApplied, which kills
    // its own and leaves this one running.
    std::unique_ptr<ServerProcess> m_server;
    QByteArray m_token; // of vessel "Sender"
};

void TestOfficeServer::initTestCase() {
    // start() gives an empty string on success and otherwise the reason, which becomes the skip
    // message.
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office's tests: ") + why));
    // The new vessel's token comes back through the pointer; only this copy exists, since the
    // database keeps its hash.
    m_office.addVessel(QStringLiteral("Sender"), &m_token);
    QVERIFY(!m_token.isEmpty());
    m_server = std::make_unique<ServerProcess>(m_office.cluster().environment());
    QVERIFY(m_server->start());
}

ToolRun TestOfficeServer::office(const QStringList& args) {
    ToolOptions options;
    options.environment = m_office.cluster().environment();
    return runTool(QStringLiteral(QUORVEL_OFFICE_TOOL), args, options);
}

int TestOfficeServer::vesselId(const QString& name) {
    // The name is bound as a UTF-8 parameter, and the count or id that scalar returns is narrowed
    // to int.
    return int(m_office.scalar("SELECT id FROM quorvel.vessel WHERE name = $1", {name.toUtf8()}));
}

void TestOfficeServer::commandsKeepOnlyTheTokensHash() {
    QCOMPARE(office({"init"}).code, 0); // again on a made schema: changes nothing
    const ToolRun added = office({"vessel", "add", "MV Northern Light"});
    QCOMPARE(added.code, 0);
    // trimmed() drops the newline the tool prints after the token; 32 bytes in unpadded base64url
    // take ceil(32 × 4 / 3) = 43 characters.
    const QByteArray token = added.out.trimmed().toUtf8();
    QCOMPARE(token.size(), 43); // 32 bytes, base64url
    // The hash is passed as text in PostgreSQL's "\x" hex form and cast to bytea, so exactly one
    // row must hold the token's hash under that name.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.vessel WHERE name = 'MV Northern Light'"
                             " AND token_hash = $1::bytea",
                             {"\\x" + office::tokenHash(token).toHex()}),
             1);
    // Nowhere in the database as text.
    QCOMPARE(
        m_office.scalar("SELECT count(*) FROM quorvel.vessel v WHERE v::text LIKE '%' || $1 || '%'",
                        {token}),
        0);
    // A second vessel with the same name is refused with exit code 2.
    QCOMPARE(office({"vessel", "add", "MV Northern Light"}).code, 2);
    const ToolRun list = office({"vessel", "list"});
    QCOMPARE(list.code, 0);
    QVERIFY(list.out.contains(QLatin1String("MV Northern Light")));
    QVERIFY(!list.out.contains(QString::fromLatin1(token)));
    // Verifying an unknown vessel and running an unknown command both end with code 2.
    QCOMPARE(office({"verify", "No Such Ship"}).code, 2);
    QCOMPARE(office({"frobnicate"}).code, 2);
}

void TestOfficeServer::requestsWithoutTheVesselsTokenAreRefused_data() {
    QTest::addColumn<QByteArray>("token");
    // The null and the empty byte array are kept as separate rows; the other two are a fresh token
    // of no vessel and the first 20 of Sender's 43 characters.
    QTest::newRow("no token") << QByteArray();
    QTest::newRow("wrong token") << office::newVesselToken();
    QTest::newRow("token cut short") << m_token.left(20);
    QTest::newRow("empty token") << QByteArray("");
}

void TestOfficeServer::requestsWithoutTheVesselsTokenAreRefused() {
    QFETCH(QByteArray, token);
    const int vessel = vesselId(QStringLiteral("Sender"));
    // heldOf summarises what the office holds for the vessel; comparing it after the requests
    // shows a refused POST changed nothing.
    const QString before = m_office.heldOf(vessel);
    const HttpReply sent =
        httpRequest(m_server->port(), "POST", "/api/v1/packages", token,
                    bytesOf(snapshot(QStringLiteral("sender-register"), 1, 5, 3)));
    QCOMPARE(sent.status, 401);
    QCOMPARE(QJsonDocument::fromJson(sent.body).object().value("status").toString(),
             QStringLiteral("refused"));
    QCOMPARE(httpRequest(m_server->port(), "GET", "/api/v1/state", token).status, 401);
    QCOMPARE(m_office.heldOf(vessel), before);
}

void TestOfficeServer::shipSendsAndReadsItsState() {
    const quint16 port = m_server->port();
    HttpReply state = httpRequest(port, "GET", "/api/v1/state", m_token);
    QCOMPARE(state.status, 200);
    QJsonObject held = QJsonDocument::fromJson(state.body).object();
    QCOMPARE(held.value("vessel").toString(), QStringLiteral("Sender"));
    // A vessel that has sent nothing has an empty identity and lastSeq 0.
    QCOMPARE(held.value("identity").toString(), QString());
    QCOMPARE(held.value("lastSeq").toInteger(), 0);

    const QString identity = QStringLiteral("sender-register");
    HttpReply sent = httpRequest(port, "POST", "/api/v1/packages", m_token,
                                 bytesOf(snapshot(identity, 1, 5, 3)));
    QCOMPARE(sent.status, 200);
    Result<quorvel::sync::Ack> ack = quorvel::sync::ackFromJson(sent.body);
    QVERIFY2(ack, qPrintable(ack.message()));
    QCOMPARE(ack->status, QStringLiteral("stored"));
    QCOMPARE(ack->lastSeq, 5);

    // Changes starting at seq 8 leave out 6 and 7, so the office answers 409 and names 6 as the
    // seq it needs.
    const HttpReply gap = httpRequest(port, "POST", "/api/v1/packages", m_token,
                                      bytesOf(changes(identity, 1, insertedJobs(8, 1, 4))));
    QCOMPARE(gap.status, 409);
    Result<quorvel::sync::Ack> gapAck = quorvel::sync::ackFromJson(gap.body);
    QVERIFY(gapAck);
    QCOMPARE(gapAck->needSeq, 6);
    // Seqs 6, 7 and 8 close the gap, so the state afterwards reports lastSeq 8.
    QCOMPARE(httpRequest(port, "POST", "/api/v1/packages", m_token,
                         bytesOf(changes(identity, 1, insertedJobs(6, 3, 4))))
                 .status,
             200);
    held =
        QJsonDocument::fromJson(httpRequest(port, "GET", "/api/v1/state", m_token).body).object();
    QCOMPARE(held.value("identity").toString(), identity);
    QCOMPARE(held.value("generation").toInt(), 1);
    QCOMPARE(held.value("lastSeq").toInteger(), 8);
    // An unknown path gives 404, while a known path with the wrong method gives 405.
    QCOMPARE(httpRequest(port, "GET", "/api/v1/nothing", m_token).status, 404);
    QCOMPARE(httpRequest(port, "GET", "/api/v1/packages", m_token).status, 405);
}

void TestOfficeServer::bodyOverTheLimitIsRefusedUnread() {
    // 3 MiB of 'x' is no package; the 413 shows the server's body limit lies below that size.
    const QByteArray huge(3 * 1024 * 1024, 'x');
    QCOMPARE(httpRequest(m_server->port(), "POST", "/api/v1/packages", m_token, huge).status, 413);
}

void TestOfficeServer::importAnswersEachFileWithAnAck() {
    m_office.addVessel(QStringLiteral("By File"));
    QTemporaryDir folder;
    const QString identity = QStringLiteral("file-register");
    // True only when the file opens and every byte is written.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write("1.pkg", bytesOf(snapshot(identity, 1, 10, 2))));
    QVERIFY(write("2.pkg", bytesOf(changes(identity, 1, insertedJobs(11, 2, 3)))));
    QVERIFY(write("3.pkg", QByteArray("not a package")));
    // Reads the "<name>.ack.json" the import writes beside each package; a missing or unreadable
    // ack gives a default Ack, so the status comparisons fail instead of crashing.
    const auto ackOf = [&](const QString& name) {
        QFile file(folder.filePath(name + QStringLiteral(".ack.json")));
        if (!file.open(QIODevice::ReadOnly))
            return quorvel::sync::Ack{};
        Result<quorvel::sync::Ack> ack = quorvel::sync::ackFromJson(file.readAll());
        return ack ? *ack : quorvel::sync::Ack{};
    };

    // The register is new to the office: its first package names the vessel.
    const ToolRun unnamed = office({"import", folder.filePath("1.pkg")});
    // A refused package still ends the import with code 0; the refusal is only in its ack file.
    QCOMPARE(unnamed.code, 0);
    QCOMPARE(ackOf("1.pkg").status, QStringLiteral("refused"));
    const ToolRun first = office({"import", "--vessel", "By File", folder.filePath("1.pkg")});
    QCOMPARE(first.code, 0);
    QCOMPARE(ackOf("1.pkg").status, QStringLiteral("stored"));
    // Then by its register; a package imported twice is stored once.
    const ToolRun rest = office(
        {"import", folder.filePath("2.pkg"), folder.filePath("2.pkg"), folder.filePath("3.pkg")});
    QCOMPARE(rest.code, 0);
    QCOMPARE(ackOf("2.pkg").status, QStringLiteral("stored"));
    // The snapshot ends at seq 10 and 2.pkg adds seqs 11 and 12.
    QCOMPARE(ackOf("2.pkg").lastSeq, 12);
    QCOMPARE(ackOf("3.pkg").status, QStringLiteral("refused"));
    QCOMPARE(m_office.heldOf(vesselId(QStringLiteral("By File"))),
             QStringLiteral("file-register/1/12 | 1=Job 1,2=Job 2,3=Job 3,4=Job 4 | 2"));
    // A package file that does not exist ends the import with code 3.
    QCOMPARE(office({"import", folder.filePath("missing.pkg")}).code, 3);

    const ToolRun verified = office({"verify", "By File"});
    QCOMPARE(verified.code, 0);
    QVERIFY2(verified.out.contains(QLatin1String("Seq 11 to 12, continuous")),
             qPrintable(verified.out));
    QVERIFY(verified.out.contains(QLatin1String("not yet hashed")));
}

void TestOfficeServer::verifyNamesTheRowThatDoesNotFit() {
    QTemporaryDir folder;
    const QString identity = QStringLiteral("verified-by-tool");
    Package first = snapshot(identity, 1, 10, 2);
    // The snapshot carries kSnapshotHead as its chain head and the changes are chained to it, so
    // the journal rows get a hash chain that verify can follow.
    first.manifest.chainHead = QString::fromLatin1(kSnapshotHead);
    const Package second = chained(changes(identity, 1, insertedJobs(11, 3, 3)), kSnapshotHead);
    for (const auto& [name, package] : {std::pair{"1.pkg", first}, std::pair{"2.pkg", second}}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytesOf(package)) > 0);
    }
    m_office.addVessel(QStringLiteral("Audited"));
    QCOMPARE(office({"import", "--vessel", "Audited", folder.filePath("1.pkg"),
                     folder.filePath("2.pkg")})
                 .code,
             0);
    const ToolRun intact = office({"verify", "Audited"});
    QCOMPARE(intact.code, 0);
    // insertedJobs(11, 3, 3) gives the three journal rows with seqs 11, 12 and 13.
    QVERIFY2(intact.out.contains(QLatin1String("The chain is intact: 3 journal rows fit")),
             qPrintable(intact.out));

    // Editing the row of seq 12 directly in the database must make verify exit with 1 and name
    // that row.
    QVERIFY(m_office.db().run("UPDATE quorvel.journal SET user_name = 'Someone else' WHERE"
                              " vessel_id = $1 AND seq = 12",
                              {pg::number(vesselId(QStringLiteral("Audited")))}));
    const ToolRun broken = office({"verify", "Audited"});
    QCOMPARE(broken.code, 1);
    QVERIFY2(broken.out.contains(QLatin1String("The chain is broken: the row Seq 12 does not fit")),
             qPrintable(broken.out));
}

void TestOfficeServer::killedDuringApplyLeavesNothingHalfApplied() {
    m_office.addVessel(QStringLiteral("Crashing"));
    QByteArray token;
    const int vessel = m_office.addVessel(QStringLiteral("Killed"), &token);
    const QString identity = QStringLiteral("killed-register");
    // A server of its own, so that killing it leaves m_server running for the tests after this
    // one.
    ServerProcess server(m_office.cluster().environment());
    QVERIFY(server.start());
    // A first snapshot ending at seq 0 gives the vessel its identity before the rounds begin.
    QCOMPARE(httpRequest(server.port(), "POST", "/api/v1/packages", token,
                         bytesOf(snapshot(identity, 1, 0, 100)))
                 .status,
             200);

    // Each round: a big package, the server killed a while after it came, then sent again.
    constexpr int kRounds = 6;
    constexpr int kRows = 2000;
    int killedBeforeCommit = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Round r covers seqs from to from + 1999: round 0 covers 1 to 2000 and round 1 covers
        // 2001 to 4000.
        const qint64 from = 1 + qint64(round) * kRows;
        // Rounds 2 and 5 send a whole snapshot of 20000 jobs, which sets the job count to 20000;
        // the other rounds add 2000 jobs to the count before.
        const bool whole = round % 3 == 2;
        const QByteArray package =
            whole ? bytesOf(snapshot(identity, 1, from + kRows - 1, 20000, int(from)))
                  : bytesOf(changes(identity, 1, insertedJobs(from, kRows, 1000 + from)));
        QVERIFY(!package.isEmpty());
        const qint64 jobsBefore = m_office.scalar(
            "SELECT count(*) FROM quorvel.\"Jobber\" WHERE vessel_id = $1", {pg::number(vessel)});
        const qint64 jobsAfter = whole ? 20000 : jobsBefore + kRows;
        // The delay before the kill grows with the round, from 5–24 ms in round 0 to 205–224 ms in
        // round 5, so the kill lands at different points of the apply.
        const int delayMs = 5 + round * 40 + int(QRandomGenerator::global()->bounded(20));
        // The request runs on its own thread, with a 20 s timeout, so that the server can be
        // killed while it is still in flight.
        QThread* sender = QThread::create(
            [&] { httpRequest(server.port(), "POST", "/api/v1/packages", token, package, 20000); });
        sender->start();
        QThread::msleep(delayMs);
        server.kill();
        QVERIFY(sender->wait(30000));
        delete sender;

        // Either all of it or none of it, and the state names what the copy holds.
        const qint64 lastSeq = m_office.scalar("SELECT last_seq FROM quorvel.vessel WHERE id = $1",
                                               {pg::number(vessel)});
        const qint64 jobs = m_office.scalar(
            "SELECT count(*) FROM quorvel.\"Jobber\" WHERE vessel_id = $1", {pg::number(vessel)});
        // A committed round moved lastSeq to the package's end; otherwise both lastSeq and the job
        // count must be exactly as before the round.
        if (lastSeq == from + kRows - 1) {
            QCOMPARE(jobs, jobsAfter);
        } else {
            ++killedBeforeCommit;
            QCOMPARE(lastSeq, from - 1);
            QCOMPARE(jobs, jobsBefore);
        }
        // The ship sends the same package again: the office is level.
        QVERIFY(server.start());
        const HttpReply again =
            httpRequest(server.port(), "POST", "/api/v1/packages", token, package, 60000);
        QCOMPARE(again.status, 200);
        QCOMPARE(m_office.scalar("SELECT last_seq FROM quorvel.vessel WHERE id = $1",
                                 {pg::number(vessel)}),
                 from + kRows - 1);
        QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.\"Jobber\" WHERE vessel_id = $1",
                                 {pg::number(vessel)}),
                 jobsAfter);
    }
    // Changes rounds kept their journal rows once each.
    QCOMPARE(m_office.scalar("SELECT count(*) - count(DISTINCT seq) FROM quorvel.journal WHERE"
                             " vessel_id = $1",
                             {pg::number(vessel)}),
             0);
    qInfo("%d of %d rounds were killed before the commit", killedBeforeCommit, kRounds);
    // If no round was killed before its commit, no rollback was exercised, and the test fails.
    QVERIFY(killedBeforeCommit > 0);
}

void TestOfficeServer::stoppedDatabaseAnswersTryAgainLater() {
    QByteArray token;
    const int vessel = m_office.addVessel(QStringLiteral("Patient"), &token);
    const QByteArray package = bytesOf(snapshot(QStringLiteral("patient-register"), 1, 3, 2));
    // Only the database stops; m_server keeps running, so its answers show how it handles a lost
    // connection.
    QVERIFY(m_office.cluster().stop());
    const HttpReply down =
        httpRequest(m_server->port(), "POST", "/api/v1/packages", token, package);
    // The server answers 503 with the JSON status "error" while the database is down.
    QCOMPARE(down.status, 503);
    QCOMPARE(QJsonDocument::fromJson(down.body).object().value("status").toString(),
             QStringLiteral("error"));
    QCOMPARE(httpRequest(m_server->port(), "GET", "/api/v1/state", token).status, 503);

    // Back again: the server reconnects, and the package sent again is stored.
    QVERIFY(m_office.cluster().start());
    QCOMPARE(httpRequest(m_server->port(), "POST", "/api/v1/packages", token, package).status, 200);
    // The fixture's own connection was lost with the cluster, so it reconnects before reading.
    QVERIFY(m_office.reconnect());
    // The snapshot ended at seq 3, so lastSeq 3 shows the package was stored after the restart.
    QCOMPARE(
        m_office.scalar("SELECT last_seq FROM quorvel.vessel WHERE id = $1", {pg::number(vessel)}),
        3);
}

// Builds main() around a QCoreApplication, as the tests need no GUI.
QTEST_GUILESS_MAIN(TestOfficeServer)
#include "tst_officeserver.moc"
