// The demo vessel's crew: its users sign in with the password the manual gives, and the
// chief engineer's windows (postponed jobs, signing, the change log) have rows to show.
#include "DemoCrew.h"
#include "RegisterGenerator.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "approval/HistorySigning.h"
#include "postpone/PostponedJobs.h"
#include "users/DemoUsers.h"
#include "users/UserStore.h"

#include <QSqlError>
#include <QTest>

namespace {

// The crew's rows that must come out the same from the same register.
QStringList crewRows(const QSqlDatabase& db) {
    // A single query object runs both statements in turn; their ORDER BY clauses fix the row
    // order, so the rows of two registers compare line by line.
    QStringList rows;
    QSqlQuery query(db);
    // coalesce keeps a row with a null NyForfDato, since in SQL concatenating with null makes the
    // whole text null.
    for (const char* text :
         {"SELECT JobbID || ' ' || coalesce(NyForfDato, '') || ' ' || Grunn || ' ' || Hvem"
          " FROM Utsettelser ORDER BY ID",
          "SELECT HistorikkID || ' ' || Hvem FROM HistorikkSignatur ORDER BY HistorikkID"}) {
        // A failed statement gives an empty list, which the caller's isEmpty check turns into a
        // failure.
        if (!query.exec(QLatin1String(text))) {
            qWarning() << query.lastError().text();
            return {};
        }
        while (query.next())
            rows.append(query.value(0).toString());
    }
    return rows;
}

// Fills the test register from a fixed size and seed, then adds the demo crew; every test here
// builds it the same way.
void generateWithCrew(TestDatabase& t) {
    QSqlDatabase db = t.db();
    RegisterSize size;
    size.components = 100;
    size.jobs = 500;
    size.history = 1500;
    size.spareParts = 50;
    size.seed = 7;
    QVERIFY(generateRegister(db, size));
    const Status crew = demo::addCrew(db);
    QVERIFY2(crew, qPrintable(crew.message()));
}

} // namespace

class TestDemoCrew : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void crewSignsInWithTheGivenPassword() {
        TestDatabase t;
        generateWithCrew(t);
        const Result<QList<users::User>> all = users::readUsers(t.db());
        QVERIFY2(all.ok(), qPrintable(all.message()));
        // Exactly two users after the crew is added, the two signed in below.
        QCOMPARE(all->size(), 2);
        for (const char* name : {users::demo::kChiefEngineer, users::demo::kEngineer}) {
            const auto user = users::checkPassword(t.db(), QString::fromLatin1(name),
                                                   QString::fromLatin1(users::demo::kPassword));
            QVERIFY(user.ok());
            // ok() only says the lookup ran; has_value() says the name and password matched a
            // user.
            QVERIFY2(user->has_value(), name);
        }
        const auto chief =
            users::checkPassword(t.db(), QString::fromLatin1(users::demo::kChiefEngineer),
                                 QString::fromLatin1(users::demo::kPassword));
        // Signing in does not check the role, so the chief's role is compared on its own.
        QCOMPARE((*chief)->role, users::Role::ChiefEngineer);
    }

    void crewsWindowsHaveRows() {
        TestDatabase t;
        generateWithCrew(t);
        const auto postponed = postpone::postponedJobs(t.db());
        QVERIFY(postponed.ok());
        // Three postponements, each made by the chief engineer and each with a reason.
        QCOMPARE(postponed->size(), 3);
        for (const postpone::PostponedJob& job : *postponed) {
            QCOMPARE(job.who, QString::fromLatin1(users::demo::kChiefEngineer));
            QVERIFY(!job.reason.isEmpty());
        }
        // There are signatures, and yet some history entries still wait for one, so the signing
        // window has rows of both kinds.
        QVERIFY(countOf(t.db(), "SELECT count(*) FROM HistorikkSignatur") > 0);
        const auto waiting = approval::unsignedEntries(t.db());
        QVERIFY(waiting.ok());
        QVERIFY(!waiting->isEmpty());
        // Each one's work stands in the change log under their name.
        QVERIFY(countOf(t.db(),
                        "SELECT count(*) FROM Endringslogg WHERE UserName = ?"
                        " AND TableName IN ('Utsettelser', 'HistorikkSignatur')",
                        {QString::fromLatin1(users::demo::kChiefEngineer)}) > 0);
        // The engineer's work shows as Gangtimer entries in Endringslogg under the engineer's user
        // name.
        QVERIFY(countOf(t.db(),
                        "SELECT count(*) FROM Endringslogg WHERE UserName = ?"
                        " AND TableName = 'Gangtimer'",
                        {QString::fromLatin1(users::demo::kEngineer)}) > 0);
    }

    // Two registers built separately from the same size and seed must give identical crew rows.
    void sameRegisterGivesTheSameCrewRows() {
        TestDatabase first;
        generateWithCrew(first);
        TestDatabase second;
        generateWithCrew(second);
        const QStringList rows = crewRows(first.db());
        QVERIFY(!rows.isEmpty());
        QCOMPARE(crewRows(second.db()), rows);
    }
};

QTEST_GUILESS_MAIN(TestDemoCrew)
#include "tst_democrew.moc"
