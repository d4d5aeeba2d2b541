// The journal's chain of hashes and the tools around it: each tampering another tool could
// make is found at the first row that does not fit, by the core and by quorvel-audit with its
// exit code; quorvel-users sets a lost password from standard input and journals it.
#include "TestEnvironment.h"
#include "ToolProcess.h"
#include "data/JournalChain.h"
#include "data/Sql.h"
#include "users/Session.h"
#include "users/UserStore.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Another tool has none of the program's guards: they are dropped before it tampers.
const QString kDropGuards = QStringLiteral(
    "DROP TRIGGER Endringslogg_kept_on_update; DROP TRIGGER Endringslogg_kept_on_delete;"
    " DROP TRIGGER Endringslogg_hashed_once; DROP TRIGGER Endringslogg_chain;");

// A register with a few journal rows of ordinary changes; answers the last Seq.
qint64 seedJournal(TestDatabase& t) {
    for (int nr = 601; nr <= 604; ++nr)
        [&] {
            QVERIFY(sql::run(t.db(), "INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)",
                             {nr, QStringLiteral("Engine %1").arg(nr)}));
        }();
    [&] { QVERIFY(sql::run(t.db(), "UPDATE HovedComp SET Navnet = 'Pump' WHERE CompNr = 602")); }();
    return t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
}

Status runScript(const QSqlDatabase& db, const QString& script) {
    for (const QString& statement : script.split(';', Qt::SkipEmptyParts)) {
        if (statement.trimmed().isEmpty())
            continue;
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    return Status::success();
}

const QString kAudit = QStringLiteral(QUORVEL_AUDIT_TOOL);
const QString kUsers = QStringLiteral(QUORVEL_USERS_TOOL);

// Runs a tool with `input` as its standard input, as a pipe from a script would give it.
ToolRun runWithInput(const QString& tool, const QStringList& args, const QByteArray& input,
                     const QString& scratch) {
    const QString path = scratch + QStringLiteral("/stdin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        return {};
    file.close();
    const QByteArray name = QFile::encodeName(path);
    ToolOptions options;
    options.childSetup = [name] {
        const int fd = ::open(name.constData(), O_RDONLY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0)
            _exit(98);
    };
    return runTool(tool, args, options);
}

} // namespace

class TestAudit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void untouchedChainIsIntact();
    void tamperingIsFound_data();
    void tamperingIsFound();
    void auditToolExitCodes();
    void usersToolResetsAPassword();
};

void TestAudit::untouchedChainIsIntact() {
    TestDatabase t;
    const qint64 last = seedJournal(t);
    // Rows written by the program's own paths (a mark, an event, a reopened connection)
    // continue the chain.
    QVERIFY(users::addUser(t.db(), "Kari", users::Role::ChiefEngineer, "Maskinrom 7").ok());
    t.data().LukkDatabaser();
    QVERIFY(t.data().AapneDB().ok());
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 601").ok());
    journal::ChainCheck check;
    QVERIFY(journal::verifyChain(t.db(), &check).ok());
    QVERIFY2(check.intact, qPrintable(check.reason));
    QCOMPARE(check.rows, last + 2);
    QCOMPARE(check.lastSeq, last + 2);
    QCOMPARE(check.lastHash.size(), 64);
    QCOMPARE(t.value("SELECT count(*) FROM Endringslogg WHERE Hash IS NULL").toInt(), 0);
    // The program itself still cannot change a row or its hash.
    QVERIFY(!sql::run(t.db(), "UPDATE Endringslogg SET Hash = 'x' WHERE Seq = 1").ok());
    QVERIFY(!sql::run(t.db(), "UPDATE Endringslogg SET After = '{}' WHERE Seq = 1").ok());
}

void TestAudit::tamperingIsFound_data() {
    QTest::addColumn<QString>("tampering");
    // The Seq reported, counted back from the last row of the untouched journal: rows cut
    // off or added at the end are reported at the head the identity row keeps.
    QTest::addColumn<int>("brokenAt");
    QTest::newRow("a row changed") << "UPDATE Endringslogg SET After = '{\"Navnet\":\"Boiler\"}'"
                                      " WHERE Seq = (SELECT max(Seq) - 2 FROM Endringslogg)"
                                   << 2;
    QTest::newRow("a row's user changed") << "UPDATE Endringslogg SET UserName = 'Ola'"
                                             " WHERE Seq = (SELECT max(Seq) - 3 FROM Endringslogg)"
                                          << 3;
    QTest::newRow("a row removed")
        << "DELETE FROM Endringslogg WHERE Seq = (SELECT max(Seq) - 2 FROM Endringslogg)" << 1;
    // Put in between with a hash that fits the row before it: the row after it, moved up,
    // no longer fits.
    QTest::newRow("a row inserted")
        << "UPDATE Endringslogg SET Seq = Seq + 1000 WHERE Seq > (SELECT max(Seq) - 2 FROM"
           " Endringslogg); UPDATE Endringslogg SET Seq = Seq - 999 WHERE Seq > 1000;"
           " INSERT INTO Endringslogg (Seq, At, UserName, TxId, TableName, RowKey, Op, Before,"
           " After, Hash) SELECT p.Seq + 1, p.At, 'Ola', p.TxId, 'HovedComp', '999', 'delete',"
           " '{}', NULL, journal_chain(p.Hash, p.Seq + 1, p.At, 'Ola', p.TxId, 'HovedComp', '999',"
           " 'delete', '{}', NULL) FROM Endringslogg p WHERE p.Seq = (SELECT max(Seq) - 3 FROM"
           " Endringslogg)"
        << 0;
    QTest::newRow("the last row removed")
        << "DELETE FROM Endringslogg WHERE Seq = (SELECT max(Seq) FROM Endringslogg)" << 0;
    QTest::newRow("a row added at the end, chained")
        << "INSERT INTO Endringslogg (Seq, At, UserName, TxId, TableName, RowKey, Op, Before,"
           " After, Hash) SELECT p.Seq + 1, p.At, 'Ola', p.TxId, '', NULL, 'mark', NULL, '{}',"
           " journal_chain(p.Hash, p.Seq + 1, p.At, 'Ola', p.TxId, '', NULL, 'mark', NULL, '{}')"
           " FROM Endringslogg p ORDER BY p.Seq DESC LIMIT 1"
        << 0;
    QTest::newRow("a hash removed")
        << "UPDATE Endringslogg SET Hash = NULL WHERE Seq = (SELECT max(Seq) - 1 FROM"
           " Endringslogg)"
        << 1;
}

void TestAudit::tamperingIsFound() {
    QFETCH(QString, tampering);
    QFETCH(int, brokenAt);
    TestDatabase t;
    const qint64 last = seedJournal(t);
    QVERIFY(runScript(t.db(), kDropGuards + tampering).ok());

    journal::ChainCheck check;
    QVERIFY(journal::verifyChain(t.db(), &check).ok());
    QVERIFY(!check.intact);
    const qint64 expected = last - brokenAt;
    QVERIFY2(check.brokenAt == expected, qPrintable(check.reason));

    t.data().LukkDatabaser();
    const ToolRun run = runTool(kAudit, {"verify", "--data-dir", t.folder()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Seq %1").arg(expected)), qPrintable(run.err));
}

void TestAudit::auditToolExitCodes() {
    TestDatabase t;
    seedJournal(t);
    const qint64 last = t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
    t.data().LukkDatabaser();
    const ToolRun intact = runTool(kAudit, {"--data-dir", t.folder(), "verify"});
    QCOMPARE(intact.code, 0);
    QVERIFY2(intact.out.contains(QStringLiteral("intact: %1 rows; head Seq %1").arg(last)),
             qPrintable(intact.out));
    QCOMPARE(runTool(kAudit, {"check", "--data-dir", t.folder()}).code, 2);
    QCOMPARE(runTool(kAudit, {"verify", "--data-dir"}).code, 2);
    QTemporaryDir empty;
    QCOMPARE(runTool(kAudit, {"verify", "--data-dir", empty.path()}).code, 3);
    QFile junk(empty.filePath("Quorvel.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a database at all") > 0);
    junk.close();
    QCOMPARE(runTool(kAudit, {"verify", "--data-dir", empty.path()}).code, 1);
}

void TestAudit::usersToolResetsAPassword() {
    TestDatabase t;
    QVERIFY(users::addUser(t.db(), "Kari", users::Role::ChiefEngineer, "Glemt passord").ok());
    t.data().LukkDatabaser();
    QTemporaryDir scratch;
    const QStringList args = {"reset", "--data-dir", t.folder(), "kari"};

    QCOMPARE(runWithInput(kUsers, args, "kort\n", scratch.path()).code, 2);
    QCOMPARE(runWithInput(kUsers, {"reset", "--data-dir", t.folder(), "Nobody"}, "Nytt passord\n",
                          scratch.path())
                 .code,
             2);
    QCOMPARE(runWithInput(kUsers, {"reset", "--data-dir", t.folder()}, "", scratch.path()).code, 2);
    const ToolRun reset = runWithInput(kUsers, args, "Nytt passord\n", scratch.path());
    QVERIFY2(reset.code == 0, qPrintable(reset.err));
    QVERIFY(!reset.out.contains("Nytt passord") && !reset.err.contains("Nytt passord"));

    QVERIFY(t.data().AapneDB().ok());
    users::Session session(t.data());
    QVERIFY(!session.signIn("Kari", "Glemt passord").status.ok());
    QVERIFY(session.signIn("Kari", "Nytt passord").status.ok());
    QCOMPARE(t.value("SELECT json_extract(After, '$.event') || ' ' || RowKey FROM Endringslogg"
                     " WHERE Op = 'event' AND json_extract(After, '$.event') LIKE 'password%'")
                 .toString(),
             QString("password reset with quorvel-users Kari"));
}

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"
