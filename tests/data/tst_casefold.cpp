// Names and numbers compare without regard to letter case, Norwegian letters included;
// codes stay exact; the indexes still serve; older databases get the same by upgrade.
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/CaseBlindColumns.h"
#include "data/CaseFold.h"
#include "data/ComponentNumber.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Runs EXPLAIN QUERY PLAN on the statement with the single text "x" bound, so the statement must
// hold exactly one placeholder. Column 3 of each plan row is SQLite's detail text, and the rows
// are joined one per line. A statement that fails to prepare or run gives an empty plan, so a
// later "contains" check fails instead of passing.
QString queryPlan(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    QString plan;
    if (sql::exec(query, "EXPLAIN QUERY PLAN " + statement, {QString("x")}))
        while (query.next())
            plan += query.value(3).toString() + '\n';
    return plan;
}

// A database as older releases left it: the current tables without the collation.
void dropCollations(TestDatabase& t) {
    QSqlDatabase db = t.db();
    // Every step runs inside sql::inTransaction, which rolls back when the body returns a failure.
    // The first failing statement therefore undoes the whole rebuild, so no table is left renamed
    // to old_ without its successor.
    const Status rebuilt = sql::inTransaction(db, [&] {
        QSqlQuery tables(db);
        QStringList creates;
        // sqlite_sequence is left out because SQLite keeps it itself and it cannot be renamed or
        // recreated; its rows are read and put back by hand below.
        if (Status status = sql::exec(tables, "SELECT name, sql FROM sqlite_master"
                                              " WHERE type = 'table' AND name <> "
                                              "'sqlite_sequence'");
            !status)
            return status;
        // Only tables with the collation are made again; the journal's own tables, which a
        // trigger of the journal names, have none and stay as they are.
        while (tables.next())
            if (const QString create = tables.value(1).toString();
                create.contains(" COLLATE FOLDCASE"))
                creates << QString(create).replace(" COLLATE FOLDCASE", "");
        // Ends the listing statement before any table is renamed or dropped, so no read of
        // sqlite_master is still active while the schema changes.
        tables.finish();
        for (const QString& create : creates) {
            // Takes the third blank-separated word of the stored CREATE text, e.g. "CREATE TABLE
            // Jobber (ID ..." gives "Jobber". This needs a blank between the table name and its
            // opening parenthesis.
            const QString name = create.section(' ', 2, 2);
            // The AUTOINCREMENT counter is read before the rename. Dropping old_ removes its row
            // from sqlite_sequence, and copying rows with their own ids would only raise the
            // counter to the highest id kept. A table without AUTOINCREMENT has no row here, and
            // the UPDATE below then matches nothing.
            const QVariant sequence =
                scalarOf(db, "SELECT seq FROM sqlite_sequence WHERE name = ?", {name});
            // The order matters. The rename frees the name for the collation-free CREATE. SELECT *
            // then copies by position, which holds because only the collation words were removed
            // and the columns keep their order. Only after the copy is the old table dropped.
            for (const QString& statement :
                 {"ALTER TABLE " + name + " RENAME TO old_" + name, create,
                  "INSERT INTO " + name + " SELECT * FROM old_" + name, "DROP TABLE old_" + name}) {
                if (Status status = sql::run(db, statement); !status)
                    return status;
            }
            // Puts the counter back. For example, Jobber with ids 1 and 2 and row 2 deleted has
            // seq 2; the copy alone would leave 1, and the next insert would reuse 2 where
            // upgradeMakesOlderDatabaseCaseBlind expects 3.
            if (Status status = sql::run(db, "UPDATE sqlite_sequence SET seq = ? WHERE name = ?",
                                         {sequence, name});
                !status)
                return status;
        }
        // A renamed table carries its indexes with it, so DROP TABLE old_ took them away;
        // createIndexes builds them again on the rebuilt tables.
        if (Status status = schema::createIndexes(db); !status)
            return status;
        // Older releases had no index of the journal's users either.
        return sql::run(db, "DROP INDEX ix_Endringslogg_UserName");
    });
    QVERIFY2(rebuilt.ok(), qPrintable(rebuilt.message()));
    // Confirms the older state: no stored table or index definition still names the collation.
    QVERIFY(!scalarOf(db, "SELECT group_concat(sql) FROM sqlite_master")
                 .toString()
                 .contains("FOLDCASE"));
}

} // namespace

class TestCaseFold : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void foldCaseFoldsNorwegianLetters_data();
    void foldCaseFoldsNorwegianLetters();
    void namesAndNumbersCompareCaseBlind_data();
    void namesAndNumbersCompareCaseBlind();
    void indexesStillServe();
    void upgradeMakesOlderDatabaseCaseBlind();
};

// Each row gives two texts and whether they must fold to the same text. "different letters" keeps
// Å and A apart, and "prefix" shows that a text equal to the start of another still differs from
// it.
void TestCaseFold::foldCaseFoldsNorwegianLetters_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ascii") << "601.a"
                           << "601.A" << true;
    QTest::newRow("æøå") << "kjøle- og fryseanlegg, æ, å"
                         << "KJØLE- OG FRYSEANLEGG, Æ, Å" << true;
    QTest::newRow("different letters") << "Ålesund"
                                       << "Alesund" << false;
    QTest::newRow("prefix") << "601.A"
                            << "601.A1" << false;
}

void TestCaseFold::foldCaseFoldsNorwegianLetters() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(foldCase(a) == foldCase(b), equal);
    // The collation agrees with the function, and orders as the folded texts do.
    TestDatabase t;
    // The CASE turns the collation's answers to = and < into 0, -1 or 1. COLLATE on the right
    // operand is enough, since an explicit collation on either side decides the comparison.
    // FOLDCASE must be known on the connection TestDatabase opens, or the statement fails.
    const int sign = scalarOf(t.db(),
                              "SELECT CASE WHEN ? = ? COLLATE FOLDCASE THEN 0"
                              " WHEN ? < ? COLLATE FOLDCASE THEN -1 ELSE 1 END",
                              {a, b, a, b})
                         .toInt();
    // The expected sign compares the folded texts as UTF-8 bytes, so the collation must order
    // exactly as that byte order does. For the "ascii" row, "601.a" and "601.A" fold alike, so
    // both sides must give 0.
    const int folded = foldCase(a).toUtf8() == foldCase(b).toUtf8()
                           ? 0
                           : (foldCase(a).toUtf8() < foldCase(b).toUtf8() ? -1 : 1);
    QCOMPARE(sign, folded);
}

// Columns holding component numbers or names find a text typed in another case (found 1). The code
// columns (job type, department and interval unit) still compare exactly (found 0). "another
// letter" shows that Å and A are not folded together.
void TestCaseFold::namesAndNumbersCompareCaseBlind_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<int>("found");
    QTest::newRow("sub component number") << "UnderComp"
                                          << "UnderKompNr"
                                          << "601.a"
                                          << "601.A" << 1;
    QTest::newRow("parent number") << "UnderComp"
                                   << "ParentNodeNr"
                                   << "601.b"
                                   << "601.B" << 1;
    QTest::newRow("sub component name") << "UnderComp"
                                        << "Teksten"
                                        << "Kjøleanlegg"
                                        << "KJØLEANLEGG" << 1;
    QTest::newRow("main component name") << "HovedComp"
                                         << "Navnet"
                                         << "Livbåter"
                                         << "LIVBÅTER" << 1;
    QTest::newRow("job's component") << "Jobber"
                                     << "UNDERCOMPN"
                                     << "601.a"
                                     << "601.A" << 1;
    QTest::newRow("counter") << "Gangtimer"
                             << "CompNr"
                             << "602.c"
                             << "602.C" << 1;
    QTest::newRow("supplier") << "Leverandoer"
                              << "NAVN"
                              << "Ålesund Hydraulikk AS"
                              << "ÅLESUND hydraulikk as" << 1;
    QTest::newRow("part's supplier") << "ResDeler"
                                     << "Leverandoer"
                                     << "Ålesund"
                                     << "åLESUND" << 1;
    QTest::newRow("another letter") << "Leverandoer"
                                    << "NAVN"
                                    << "Ålesund"
                                    << "Alesund" << 0;
    QTest::newRow("job type stays exact") << "Jobber"
                                          << "JobbType"
                                          << "Kla"
                                          << "KLA" << 0;
    QTest::newRow("department stays exact") << "Jobber"
                                            << "Department"
                                            << "M"
                                            << "m" << 0;
    QTest::newRow("interval unit stays exact") << "Jobber"
                                               << "AarMnd"
                                               << "Days"
                                               << "days" << 0;
}

void TestCaseFold::namesAndNumbersCompareCaseBlind() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, sought);
    QFETCH(int, found);
    TestDatabase t;
    // Only the named column is set and the rest take their defaults, so the table holds this
    // single row.
    t.insert(table, {column}, {stored});
    // The add commands count before they insert: "601.A" beside "601.a" is refused.
    QCOMPARE(t.value(QString("SELECT count(*) AS Antall FROM %1 WHERE %2 = ?").arg(table, column),
                     {sought})
                 .toInt(),
             found);
}

// For each case-blind column with an index definition, the plan for an equality lookup must name
// that index. An index built with a collation other than the column's cannot serve = in SQLite,
// and the plan would show a scan. Columns without an index are skipped.
void TestCaseFold::indexesStillServe() {
    TestDatabase t;
    for (const schema::ColumnName& c : schema::caseBlindColumns()) {
        // Picks the first index definition on exactly this table and column.
        const auto index =
            std::find_if(schema::indexDefinitions().begin(), schema::indexDefinitions().end(),
                         [&](const schema::IndexDefinition& i) {
                             return i.table == c.table && i.column == c.column;
                         });
        if (index == schema::indexDefinitions().end())
            continue;
        const QString plan =
            queryPlan(t.db(), QString("SELECT * FROM %1 WHERE %2 = ?").arg(c.table, c.column));
        QVERIFY2(plan.contains("USING INDEX " + index->name),
                 qPrintable(c.table + "." + c.column + ": " + plan));
    }
    // The descendant range of a number, as the tree and the relinking read it.
    const component::DescendantRange below = component::descendantsOf("601");
    QSqlQuery query(t.db());
    QVERIFY(sql::exec(query,
                      "EXPLAIN QUERY PLAN SELECT * FROM UnderComp WHERE UnderKompNr >= ?"
                      " AND UnderKompNr < ?",
                      {below.lower, below.upper})
                .ok());
    // A lookup on one table yields one plan row, and only that row is checked.
    QVERIFY(query.next());
    QVERIFY2(query.value(3).toString().contains("USING INDEX ix_UnderComp_UnderKompNr"),
             qPrintable(query.value(3).toString()));
}

void TestCaseFold::upgradeMakesOlderDatabaseCaseBlind() {
    TestDatabase t;
    t.insert("Jobber", {"UNDERCOMPN", "JobbType"}, {"903.1", "Kla"});
    t.insert("Jobber", {"UNDERCOMPN", "JobbType"}, {"903.a", "Ser"});
    t.insert("Leverandoer", {"NAVN"}, {"Ålesund Hydraulikk AS"});
    // Deleting the highest row leaves the AUTOINCREMENT counter at 2 with only id 1 kept, a state
    // the rebuild in dropCollations and the upgrade must both keep.
    QVERIFY(sql::run(t.db(), "DELETE FROM Jobber WHERE ID = 2").ok());
    dropCollations(t);
    // A failed QVERIFY inside dropCollations returns only from that helper, so its failure is
    // caught here before the checks below read a half-rebuilt database.
    if (QTest::currentTestFailed())
        return;
    // Without the collation, = compares exactly and the upper-case name finds no row, proving the
    // older state before the upgrade runs.
    QCOMPARE(
        t.value("SELECT count(*) FROM Leverandoer WHERE NAVN = 'ÅLESUND HYDRAULIKK AS'").toInt(),
        0);

    QSqlDatabase db = t.db();
    QVERIFY(sql::inTransaction(db, [&] { return makeColumnsCaseBlind(db); }).ok());
    QCOMPARE(
        t.value("SELECT count(*) FROM Leverandoer WHERE NAVN = 'ÅLESUND HYDRAULIKK AS'").toInt(),
        1);
    // JobbType stays exact after the upgrade: "Kla" is stored and "KLA" finds nothing.
    QCOMPARE(t.value("SELECT count(*) FROM Jobber WHERE JobbType = 'KLA'").toInt(), 0);
    // Rows, ids, the AutoNumber counter and the indexes are kept.
    QCOMPARE(t.value("SELECT group_concat(ID || UNDERCOMPN) FROM Jobber").toString(),
             QString("1903.1"));
    // Row 1 is the only one kept ("1903.1" above). With the counter still at 2, this insert gets
    // id 3 rather than a reused 2.
    QVERIFY(sql::run(db, "INSERT INTO Jobber (UNDERCOMPN) VALUES ('903.2')").ok());
    QCOMPARE(t.value("SELECT max(ID) FROM Jobber").toInt(), 3);
    // The rebuilt Jobber still has its index on UNDERCOMPN, and an equality lookup uses it.
    QVERIFY(queryPlan(db, "SELECT * FROM Jobber WHERE UNDERCOMPN = ?")
                .contains("USING INDEX ix_Jobber_UNDERCOMPN"));
    // integrity_check answers the single text "ok" when it finds no damage in tables or indexes.
    QCOMPARE(t.value("PRAGMA integrity_check").toString(), QString("ok"));
}

QTEST_MAIN(TestCaseFold)
#include "tst_casefold.moc"
