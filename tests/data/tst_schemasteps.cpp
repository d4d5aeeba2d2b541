/*
 * Checks schema::runSteps, which takes a database from its stored layout version up to the current
 * one by running each step numbered above that version. A fresh TestDatabase already reports the
 * current version, so no step runs on it. An older database runs only the newer steps, in order. A
 * failing step is undone alone, while earlier steps and their stored version stay, and the real
 * steps bring back a dropped index.
 */
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Schema.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"

#include <QtTest>

class TestSchemaSteps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void newDatabaseHasEveryStep() {
        TestDatabase t;
        QCOMPARE(schema::version(t.db()), schema::currentVersion());
        QVERIFY(schema::currentVersion() >= 1);
        int ran = 0;
        QSqlDatabase db = t.db();
        // This step has exactly the current version, and runSteps runs only steps above the stored
        // version, so ran stays 0.
        const std::vector<schema::Step> counting = {
            {schema::currentVersion(), "counted", [&ran](QSqlDatabase&) {
                 ++ran;
                 return Status::success();
             }}};
        QVERIFY(schema::runSteps(db, counting));
        QCOMPARE(ran, 0);
    }

    // An older database gets each newer step once, in order; a failing step leaves its
    // own changes and the version out, while the steps before it stay done.
    void olderDatabaseGetsStepsOnceAndWhole() {
        TestDatabase t;
        QSqlDatabase db = t.db();
        // Version 0 makes all three steps newer than the database.
        QVERIFY(schema::setVersion(db, 0));
        QStringList ran;
        bool failThird = true;
        const std::vector<schema::Step> steps = {
            {1, "first",
             [&](QSqlDatabase& d) {
                 ran << "first";
                 return sql::run(d, "CREATE TABLE StepOne (x)");
             }},
            {2, "second",
             [&](QSqlDatabase& d) {
                 ran << "second";
                 return sql::run(d, "CREATE TABLE StepTwo (x)");
             }},
            {3, "third",
             [&](QSqlDatabase& d) -> Status {
                 ran << "third";
                 if (Status status = sql::run(d, "CREATE TABLE StepThree (x)"); !status)
                     return status;
                 return failThird ? Status::failure("disk full") : Status::success();
             }},
        };

        const Status first = schema::runSteps(db, steps);
        QVERIFY(!first);
        QVERIFY2(first.message().contains("third") && first.message().contains("disk full"),
                 qPrintable(first.message()));
        QCOMPARE(ran, QStringList({"first", "second", "third"}));
        // Version 2 was stored after the second step, and the third step's table was rolled back
        // together with its failure.
        QCOMPARE(schema::version(db), 2);
        QCOMPARE(countOf(db, "SELECT count(*) FROM sqlite_master WHERE name = 'StepThree'"), 0);
        QCOMPARE(countOf(db, "SELECT count(*) FROM sqlite_master WHERE name = 'StepTwo'"), 1);

        failThird = false;
        ran.clear();
        // With version 2 stored, only the third step runs; the run after that finds nothing above
        // 3.
        QVERIFY(schema::runSteps(db, steps));
        QCOMPARE(ran, QStringList({"third"}));
        QCOMPARE(schema::version(db), 3);
        ran.clear();
        QVERIFY(schema::runSteps(db, steps));
        QVERIFY(ran.isEmpty());
    }

    // The real steps on a database of the layout before them: an index of the current
    // layout comes back, and the database takes the current version.
    void realStepsRunOnAnOlderDatabase() {
        TestDatabase t;
        QSqlDatabase db = t.db();
        // The last index of the current layout is dropped and the version reset, so the real
        // steps, run with no list given, must create it again.
        const QString index = schema::indexDefinitions().constLast().name;
        QVERIFY(sql::run(db, "DROP INDEX " + sql::quotedName(index)));
        QVERIFY(schema::setVersion(db, 0));
        const Status status = schema::runSteps(db);
        QVERIFY2(status, qPrintable(status.message()));
        QCOMPARE(schema::version(db), schema::currentVersion());
        QCOMPARE(countOf(db, "SELECT count(*) FROM sqlite_master WHERE name = ?", {index}), 1);
        // integrity_check returns the single row 'ok' when the file shows no corruption.
        QCOMPARE(scalarOf(db, "PRAGMA integrity_check").toString(), QString("ok"));
    }
};

QTEST_MAIN(TestSchemaSteps)
#include "tst_schemasteps.moc"
