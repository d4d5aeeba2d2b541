// A ship's own send against the office: the ship's register and the office's copy agree
// after every send, over a database that went away and across a restore on the ship; a
// chain rewritten on the ship is seen ashore.
#include "OfficeFixture.h"
#include "TestEnvironment.h"
#include "TestHttp.h"
#include "data/Journal.h"
#include "data/JournalChain.h"
#include "data/Sql.h"
#include "office/ChainVerify.h"
#include "sync/OfficeSend.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// What one send left behind: every text the send reported through its line signal, in order, and
// the success flag carried by its finished signal.
struct Run {
    QStringList lines;
    bool sent = false;
};

} // namespace

// All tests share one office database and one server process, so each test registers its own
// vessel name and reads only that vessel's rows.
class TestShipToOffice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void officeCopyFollowsTheShip();
    void shipKeepsItsPackagesWhileTheDatabaseIsDown();
    void restoreOnTheShipComesAsANewGeneration();
    void chainRewrittenOnTheShipIsSeenAshore();

private:
    // Points an OfficeSend at the local server, collects each reported line and waits up to 60
    // seconds for finished. A send that never finishes stops the whole run with qFatal, printing
    // the lines received so far.
    Run send(TestDatabase& ship, const QByteArray& token);
    // Registers `vessel` at the office (its token in `token`); its ship sends main component
    // `number` named `first` and then writes `number` + 1 named `second`. False when the send
    // failed.
    bool sendOneThenWriteAnother(TestDatabase& ship, const QString& vessel, int number,
                                 const QString& first, const QString& second, QByteArray* token);
    // The ship's components and jobs, and the office's copy of them, as comparable texts.
    QString shipRows(const TestDatabase& ship);
    // Builds the same "C nr=name" and "J id=order/date" texts as shipRows, but only for rows
    // joined to the vessel named here. Sorted and joined the same way, the two results can be
    // compared directly.
    QString officeRows(const QString& vessel);
    // The last journal sequence the office has stored for the vessel. It should equal the ship's
    // highest Endringslogg Seq once every row has arrived.
    qint64 officeLastSeq(const QString& vessel);

    OfficeFixture m_office;
    // Created in initTestCase from the cluster's environment, so it exists only when the office
    // started.
    std::unique_ptr<ServerProcess> m_server;
};

void TestShipToOffice::initTestCase() {
    // Without a PostgreSQL cluster, the whole test case is skipped with the reason, not failed.
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office's tests: ") + why));
    m_server = std::make_unique<ServerProcess>(m_office.cluster().environment());
    QVERIFY(m_server->start());
}

Run TestShipToOffice::send(TestDatabase& ship, const QByteArray& token) {
    // The server listens only on the loopback address, at the port it picked when it started.
    const QUrl office(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()));
    quorvel::sync::OfficeSend send({office, token, ship.db().databaseName(), ship.folder()});
    Run run;
    QObject::connect(&send, &quorvel::sync::OfficeSend::line,
                     [&](const QString& text) { run.lines << text; });
    QSignalSpy finished(&send, &quorvel::sync::OfficeSend::finished);
    send.start();
    if (!finished.wait(60000))
        qFatal("the send did not finish: %s", qPrintable(run.lines.join(" | ")));
    // The first argument of the first finished emission is the send's success flag.
    run.sent = finished.first().first().toBool();
    return run;
}

bool TestShipToOffice::sendOneThenWriteAnother(TestDatabase& ship, const QString& vessel,
                                               int number, const QString& first,
                                               const QString& second, QByteArray* token) {
    m_office.addVessel(vessel, token);
    // This component is written before the send, so it reaches the office now.
    ship.insert("HovedComp", {"CompNr", "Navnet"}, {number, first});
    const bool sent = send(ship, *token).sent;
    // This component is written after the send, so it exists only on the ship until the next send
    // carries it.
    ship.insert("HovedComp", {"CompNr", "Navnet"}, {number + 1, second});
    return sent;
}

QString TestShipToOffice::shipRows(const TestDatabase& ship) {
    QStringList rows;
    QSqlQuery query(ship.db());
    // The 'C ' and 'J ' prefixes keep component texts and job texts apart. coalesce turns a
    // missing order or date into empty text, because concatenating NULL would make the whole text
    // NULL. For example, component 101 named "Pump 1" reads "C 101=Pump 1".
    if (!sql::exec(query, "SELECT 'C ' || CompNr || '=' || Navnet FROM HovedComp UNION ALL"
                          " SELECT 'J ' || ID || '=' || coalesce(Jobbordre, '') || '/' ||"
                          " coalesce(ForfDato, '') FROM Jobber"))
        return QStringLiteral("failed");
    while (query.next())
        rows << query.value(0).toString();
    // UNION ALL returns rows in no fixed order, so both sides are sorted before they are joined
    // and compared.
    rows.sort();
    return rows.join(QLatin1Char(','));
}

QString TestShipToOffice::officeRows(const QString& vessel) {
    Result<pg::Rows> rows = m_office.db().query(
        "SELECT 'C ' || c.\"CompNr\" || '=' || c.\"Navnet\" FROM quorvel.\"HovedComp\" c JOIN"
        " quorvel.vessel v ON v.id = c.vessel_id WHERE v.name = $1 UNION ALL SELECT 'J ' ||"
        " j.\"ID\" || '=' || coalesce(j.\"Jobbordre\", '') || '/' || coalesce(j.\"ForfDato\", '')"
        " FROM quorvel.\"Jobber\" j JOIN quorvel.vessel v ON v.id = j.vessel_id WHERE v.name = $1",
        {vessel.toUtf8()});
    // Returns the error message, which can never equal shipRows, so the QCOMPARE failure shows why
    // the query failed.
    if (!rows)
        return QStringLiteral("failed: ") + rows.message();
    QStringList texts;
    for (int row = 0; row < rows->count(); ++row)
        texts << rows->text(row, 0);
    texts.sort();
    return texts.join(QLatin1Char(','));
}

qint64 TestShipToOffice::officeLastSeq(const QString& vessel) {
    return m_office.scalar("SELECT last_seq FROM quorvel.vessel WHERE name = $1",
                           {vessel.toUtf8()});
}

void TestShipToOffice::officeCopyFollowsTheShip() {
    QByteArray token;
    m_office.addVessel(QStringLiteral("Follower"), &token);
    TestDatabase ship;
    // Twenty main components, numbered 100 to 119.
    for (int i = 0; i < 20; ++i)
        ship.insert("HovedComp", {"CompNr", "Navnet"}, {100 + i, QStringLiteral("Pump %1").arg(i)});
    for (int i = 0; i < 10; ++i)
        ship.insert("Jobber", {"CompNr", "UNDERCOMPN", "Jobbordre", "ForfDato", "IsDateJob"},
                    {"101", "101.1", QStringLiteral("Job %1").arg(i), "2026-12-01", 1});
    const Run first = send(ship, token);
    QVERIFY2(first.sent, qPrintable(first.lines.join(" | ")));
    QCOMPARE(officeRows("Follower"), shipRows(ship));

    // Changes after the snapshot: an update (a key among them), a delete, a text with quotes.
    QVERIFY(sql::run(ship.db(),
                     "UPDATE HovedComp SET Navnet = 'Pump \"A\", it''s new' WHERE CompNr = 101"));
    // Changes the key itself, so the office copy must drop row 102 and gain row 199, not just
    // update a name.
    QVERIFY(sql::run(ship.db(), "UPDATE HovedComp SET CompNr = 199 WHERE CompNr = 102"));
    QVERIFY(sql::run(ship.db(), "DELETE FROM HovedComp WHERE CompNr = 103"));
    QVERIFY(sql::run(ship.db(), "UPDATE Jobber SET ForfDato = '2027-01-01' WHERE ID <= 3"));
    QVERIFY(sql::run(ship.db(), "DELETE FROM Jobber WHERE ID = 4"));
    const Run second = send(ship, token);
    QVERIFY2(second.sent, qPrintable(second.lines.join(" | ")));
    QCOMPARE(officeRows("Follower"), shipRows(ship));
    // Shows the office has taken every journal row the ship wrote, not only the resulting table
    // contents.
    QCOMPARE(officeLastSeq("Follower"),
             ship.value("SELECT max(Seq) FROM Endringslogg").toLongLong());
}

void TestShipToOffice::shipKeepsItsPackagesWhileTheDatabaseIsDown() {
    QByteArray token;
    TestDatabase ship;
    QVERIFY(sendOneThenWriteAnother(ship, "Waiting", 300, "Boiler", "Purifier", &token));

    // Stops PostgreSQL under the running server. The cluster is started again before any check, so
    // a failed QVERIFY cannot leave it stopped for the tests that follow.
    QVERIFY(m_office.cluster().stop());
    const Run down = send(ship, token);
    QVERIFY(m_office.cluster().start());
    QVERIFY(!down.sent);
    // The last reported line must tell the crew that their changes are kept on the ship.
    QVERIFY2(down.lines.last().startsWith(QLatin1String("Nothing is lost")),
             qPrintable(down.lines.join(" | ")));

    QVERIFY(m_office.reconnect()); // its connection went with the server
    // This send must carry both the package the failed send left behind and anything written
    // since.
    const Run again = send(ship, token);
    QVERIFY2(again.sent, qPrintable(again.lines.join(" | ")));
    // Ordered by CompNr, so Boiler (300) comes before Purifier (301). Purifier was written after
    // the first send, so seeing it here shows the package from the failed send was delivered.
    Result<pg::Rows> names = m_office.db().query(
        "SELECT string_agg(c.\"Navnet\", ',' ORDER BY c.\"CompNr\") FROM quorvel.\"HovedComp\" c"
        " JOIN quorvel.vessel v ON v.id = c.vessel_id WHERE v.name = 'Waiting'");
    QVERIFY(names);
    QCOMPARE(names->text(0, 0), QStringLiteral("Boiler,Purifier"));
}

void TestShipToOffice::restoreOnTheShipComesAsANewGeneration() {
    QByteArray token;
    TestDatabase ship;
    QVERIFY(sendOneThenWriteAnother(ship, "Restoring", 400, "Winch", "Crane", &token));
    // The second send carries Crane (401), so generation 1 at the office holds more than the first
    // snapshot.
    QVERIFY(send(ship, token).sent);
    const qint64 firstGenerationRows = m_office.scalar(
        "SELECT count(*) FROM quorvel.journal j JOIN quorvel.vessel v ON v.id = j.vessel_id"
        " WHERE v.name = 'Restoring' AND j.generation = 1");
    QVERIFY(firstGenerationRows > 0);

    // What a restore does to the register: a new generation, begun with a mark.
    QSqlDatabase shipDb = ship.db();
    // Deleting 401 before the new generation makes the ship's rows differ from what the office
    // already holds.
    QVERIFY(sql::run(shipDb, "DELETE FROM HovedComp WHERE CompNr = 401"));
    QVERIFY(journal::startGeneration(shipDb, 1, QStringLiteral("restore of a backup")));
    const Run restored = send(ship, token);
    QVERIFY2(restored.sent, qPrintable(restored.lines.join(" | ")));
    QCOMPARE(officeRows("Restoring"), shipRows(ship));
    // After the restore mark the office counts the vessel in generation 2. The rows of generation
    // 1 stay exactly as many as before, so nothing already received is discarded.
    QCOMPARE(m_office.scalar("SELECT generation FROM quorvel.vessel WHERE name = 'Restoring'"), 2);
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.journal j JOIN quorvel.vessel v ON"
                             " v.id = j.vessel_id WHERE v.name = 'Restoring' AND j.generation = 1"),
             firstGenerationRows);
}

namespace {

// What whoever holds the file can do without the program: change a journal row and hash
// the chain again from it, head included, so that the ship's own check finds nothing.
Status rewriteChainFrom(const QSqlDatabase& db, qint64 seq, const QString& after) {
    // Both triggers on Endringslogg are dropped first; otherwise the UPDATE of After and the
    // re-hashing below would not run as plain updates.
    for (const char* statement :
         {"DROP TRIGGER Endringslogg_kept_on_update", "DROP TRIGGER Endringslogg_hashed_once"}) {
        if (Status status = sql::run(db, QLatin1String(statement)); !status)
            return status;
    }
    if (Status status =
            sql::run(db, "UPDATE Endringslogg SET After = ? WHERE Seq = ?", {after, seq});
        !status)
        return status;
    // With an empty journal, valueOr gives an invalid QVariant and toLongLong gives 0, so the loop
    // below does not run.
    const qint64 last =
        sql::scalar(db, "SELECT max(Seq) FROM Endringslogg").valueOr(QVariant()).toLongLong();
    // Rows are re-hashed in rising Seq order. Each row's new Hash is chained from the Hash of the
    // highest Seq below it, which this loop has already rewritten, together with the row's own
    // fields.
    for (qint64 row = seq; row <= last; ++row) {
        if (Status status = sql::run(
                db,
                "UPDATE Endringslogg SET Hash = journal_chain((SELECT Hash FROM Endringslogg"
                " WHERE Seq < ? ORDER BY Seq DESC LIMIT 1), Seq, At, UserName, TxId, TableName,"
                " RowKey, Op, Before, After) WHERE Seq = ?",
                {row, row});
            !status)
            return status;
    }
    // The register's head hash is taken again from the row at HeadSeq, so the stored head matches
    // the rewritten chain.
    return sql::run(db, "UPDATE RegisterIdentity SET HeadHash = (SELECT Hash FROM Endringslogg"
                        " WHERE Seq = HeadSeq)");
}

} // namespace

void TestShipToOffice::chainRewrittenOnTheShipIsSeenAshore() {
    QByteArray token;
    // The vessel id returned here is what verifyVesselChain and heldOf take.
    const int vessel = m_office.addVessel(QStringLiteral("Rewritten"), &token);
    TestDatabase ship;
    ship.insert("HovedComp", {"CompNr", "Navnet"}, {500, QStringLiteral("Steering gear")});
    // Component 500 goes ashore in the first send.
    QVERIFY(send(ship, token).sent);
    ship.insert("HovedComp", {"CompNr", "Navnet"}, {501, QStringLiteral("Bow thruster")});
    // The insert of 501 and its update are two journal rows that go ashore in the next send, so
    // the office chain grows before it is checked.
    QVERIFY(sql::run(ship.db(), "UPDATE HovedComp SET Navnet = 'Thruster \"aft\", new' WHERE"
                                " CompNr = 501"));
    const Run chained = send(ship, token);
    QVERIFY2(chained.sent, qPrintable(chained.lines.join(" | ")));
    Result<office::ChainState> intact = office::verifyVesselChain(m_office.db(), vessel);
    QVERIFY2(intact, qPrintable(intact.message()));
    QCOMPARE(intact->verdict, office::ChainVerdict::Verified);

    // The journal row of 501's insert is already held at the office, so rewriting it changes
    // history the office has seen.
    const qint64 sentRow =
        ship.value("SELECT Seq FROM Endringslogg WHERE TableName = 'HovedComp' AND Op = 'insert'"
                   " AND RowKey = '501'")
            .toLongLong();
    QVERIFY(sentRow > 0);
    QVERIFY(rewriteChainFrom(ship.db(), sentRow,
                             QStringLiteral("{\"CompNr\":\"501\",\"Navnet\":\"Nothing\"}")));
    journal::ChainCheck onShip;
    // The ship's own check passes, because rewriteChainFrom re-hashed every later row and the
    // head.
    QVERIFY(journal::verifyChain(ship.db(), &onShip));
    QVERIFY2(onShip.intact, qPrintable(onShip.reason));

    // A new row gives the next send something to carry past the rewritten part of the chain.
    ship.insert("HovedComp", {"CompNr", "Navnet"}, {502, QStringLiteral("Fire pump")});
    // Whatever the office holds for the vessel before the refused send. It must be unchanged
    // afterwards, showing the refusal stored nothing.
    const QString held = m_office.heldOf(vessel);
    const Run refused = send(ship, token);
    QVERIFY(!refused.sent);
    QVERIFY2(refused.lines.join(' ').contains(QLatin1String("do not chain")),
             qPrintable(refused.lines.join(" | ")));
    QCOMPARE(m_office.heldOf(vessel), held);
    // The office's own verification now reports the chain as broken, with the same "do not chain"
    // detail the send reported.
    Result<office::ChainState> broken = office::verifyVesselChain(m_office.db(), vessel);
    QVERIFY(broken);
    QCOMPARE(broken->verdict, office::ChainVerdict::Broken);
    QVERIFY2(broken->detail.contains(QLatin1String("do not chain")), qPrintable(broken->detail));
}

QTEST_MAIN(TestShipToOffice)
#include "tst_shiptooffice.moc"
