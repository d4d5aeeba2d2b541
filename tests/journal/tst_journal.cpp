// The change journal: every write path of the program leaves exactly the rows it changed,
// in its own transaction, and nothing survives a write that did not.
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "components/ComponentStore.h"
#include "components/DeleteCascade.h"
#include "components/SpecificationStore.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "jobs/JobStore.h"
#include "runhours/CounterStore.h"
#include "search/HistoryEntry.h"
#include "spares/SparePartStore.h"
#include "spares/StoragePlaceStore.h"
#include "spares/SupplierStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <limits>

using Write = std::function<Status(const QSqlDatabase&)>;
// Registering Write as a metatype lets a QTest data column carry a lambda, so QFETCH can hand each
// row's write back to the test body.
Q_DECLARE_METATYPE(Write)

namespace {

// The seeded job's due date. The sign-out rows move it one month on, and the failing sign-out
// checks that it is still stored as it was.
const QDate kDue(2026, 4, 1);

// Builds the job on sub component 601.1 with its counter link set to "601". Saved without an id,
// it becomes job 1 in seed, and job 2 when the "job added" row saves it again.
JobEntry seededJob() {
    JobEntry job;
    job.underCompN = "601.1";
    job.compNr = "601";
    job.hListGTID = "601";
    job.jobbType = "V";
    job.jobbordre = "Change filter";
    job.forfDato = kDue;
    job.intrvDato = 1;
    job.aarMnd = "M";
    return job;
}

// The part sits on 601.1 and names the seeded supplier. The edit row changes only serieNr, so the
// journal's update shows SerieNr alone.
SparePartEntry seededPart() {
    SparePartEntry part;
    part.underCompN = "601.1";
    part.navn = "Filter insert";
    part.leverandoer = "Acme";
    return part;
}

// The "supplier edited" row changes only the case of this name, Acme to ACME, and still expects an
// update of NAVN.
SupplierEntry seededSupplier() {
    SupplierEntry supplier;
    supplier.navn = "Acme";
    supplier.telefon = "555";
    return supplier;
}

// Only the serial number is set. The edit row turns on critical, which the journal records under
// the column KriftiskFSikkerhet.
SpecificationEntry seededSpecification() {
    SpecificationEntry specification;
    specification.serieNr = "S-1";
    return specification;
}

// A small register: main component 601 with sub component 601.1, a counter on 601 (Id 1),
// job 1 on 601.1, history row 1, supplier 1, spare part 1 with storage place 1, and the
// specification of 601.1. Answers the journal's last Seq after it.
qint64 seed(TestDatabase& t) {
    // Each write path row relies on these ids. Fresh inserts therefore get the next id, e.g. job
    // 2, history 2, supplier 2.
    RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump");
    RegisterBuilder(t).counter("601", 100);
    const QSqlDatabase db = t.db();
    // QVERIFY returns from the enclosing function on failure and needs a void one, so the checks
    // run in an immediately invoked lambda. A failure ends only the lambda, which is why callers
    // test QTest::currentTestFailed after seed.
    [&] {
        QVERIFY(jobs::save(db, seededJob(), std::nullopt).ok());
        RegisterBuilder(t).history("601.1", {{"JobbID", 1}});
        QVERIFY(suppliers::add(db, seededSupplier()).ok());
        QVERIFY(spareparts::addWithPlaces(db, seededPart(), {"Shelf A"}).ok());
        QVERIFY(specifications::save(db, "601.1", seededSpecification(), std::nullopt).ok());
    }();
    // Rows written by the test itself are later read as those with Seq above this value.
    return t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
}

// One Endringslogg row, with Before and After parsed into JSON objects. Tests compare these
// objects or the compact text from summary.
struct JournalRow {
    qint64 txId = 0;
    QString table;
    QString key;
    QString op;
    QJsonObject before;
    QJsonObject after;

    // "Table key op", and the changed columns of an update.
    QString summary() const {
        // Table, key and op are joined with single spaces. A mark row with empty table and key
        // becomes "  mark" with two leading spaces.
        QString text = QStringLiteral("%1 %2 %3").arg(table, key, op);
        if (op == QLatin1String("update"))
            text += QLatin1Char(' ') + after.keys().join(QLatin1Char(','));
        return text;
    }
};

// Rows come back in Seq order. A failed query yields an empty list, and Before or After text that
// is not a JSON object parses to an empty object.
QList<JournalRow> rowsAfter(const QSqlDatabase& db, qint64 seq) {
    QList<JournalRow> rows;
    QSqlQuery query(db);
    if (!sql::exec(query,
                   "SELECT TxId, TableName, RowKey, Op, Before, After FROM Endringslogg"
                   " WHERE Seq > ? ORDER BY Seq",
                   {seq}))
        return rows;
    while (query.next()) {
        rows.append({query.value(0).toLongLong(), query.value(1).toString(),
                     query.value(2).toString(), query.value(3).toString(),
                     QJsonDocument::fromJson(query.value(4).toByteArray()).object(),
                     QJsonDocument::fromJson(query.value(5).toByteArray()).object()});
    }
    return rows;
}

// Maps each row to its summary, keeping order, so a whole write can be compared with one
// QStringList.
QStringList summaries(const QList<JournalRow>& rows) {
    QStringList texts;
    for (const JournalRow& row : rows)
        texts << row.summary();
    return texts;
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test slot.
    void initTestCase() { pinTestEnvironment(); }
    void everyWritePathIsJournaled_data();
    void everyWritePathIsJournaled();
    void updateCarriesOnlyWhatChanged();
    void plainSqlIsJournaled();
    void failedWriteLeavesNoJournalRow();
    void writeFailsWhenItsJournalRowCannotBeWritten();
    void transactionsGetTheirOwnTxId();
    void journalRowsAreNeverChanged();
    void pausedWritesLeaveOnlyTheMark();
    void newRegisterHasIdentityAndMark();
    void rowsAreWrittenAsQtWritesJson_data();
    void rowsAreWrittenAsQtWritesJson();
};

// Each row pairs one write path with the summaries its journal rows must show in Seq order. Parent
// rows come before what they bring with them, such as subs and jobs on a delete.
void TestJournal::everyWritePathIsJournaled_data() {
    QTest::addColumn<Write>("write");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("main component added") << Write([](const QSqlDatabase& db) {
        return component::InsertMainComponent(db, 602, "Boiler");
    }) << QStringList{"HovedComp 602 insert"};
    QTest::newRow("main component renamed") << Write([](const QSqlDatabase& db) {
        return component::RenameMainComponent(db, "601", "Main engine");
    }) << QStringList{"HovedComp 601 update Navnet"};
    // Deleting 601 must journal the main component, then its sub 601.1, then job 1 on that sub,
    // all as separate delete rows.
    QTest::newRow("main component deleted with its subs and jobs")
        << Write([](const QSqlDatabase& db) { return component::DeleteMainComponent(db, "601"); })
        << QStringList{"HovedComp 601 delete", "UnderComp 601.1 delete", "Jobber 1 delete"};
    QTest::newRow("sub component added") << Write([](const QSqlDatabase& db) {
        return component::InsertSubComponent(db, "601", "601.2", "Cooler", "601");
    }) << QStringList{"UnderComp 601.2 insert"};
    QTest::newRow("sub component renamed") << Write([](const QSqlDatabase& db) {
        return component::RenameSubComponent(db, "601.1", "Fuel pump");
    }) << QStringList{"UnderComp 601.1 update Teksten"};
    QTest::newRow("sub component deleted with its job")
        << Write([](const QSqlDatabase& db) { return component::DeleteSubComponent(db, "601.1"); })
        << QStringList{"UnderComp 601.1 delete", "Jobber 1 delete"};
    QTest::newRow("job added") << Write([](const QSqlDatabase& db) {
        return jobs::save(db, seededJob(), std::nullopt);
    }) << QStringList{"Jobber 2 insert"};
    QTest::newRow("job edited: every column written, one changed")
        << Write([](const QSqlDatabase& db) {
               JobEntry job = seededJob();
               job.jobbordre = "Change both filters";
               return jobs::save(db, job, 1);
           })
        << QStringList{"Jobber 1 update Jobbordre"};
    QTest::newRow("job deleted") << Write([](const QSqlDatabase& db) {
        return jobs::remove(db, 1);
    }) << QStringList{"Jobber 1 delete"};
    // A sign-out writes history row 2 and then moves job 1's due date. Only ForfDato changes
    // because the advance is by due date.
    QTest::newRow("sign-out") << Write([](const QSqlDatabase& db) {
        HistoryEntry history;
        history.jobId = 1;
        history.underCompN = "601.1";
        history.hvemGJ = "AB";
        history.datoUFRT = kDue;
        JobAdvance advance;
        advance.kind = JobAdvance::Kind::DueDate;
        advance.dueDate = kDue.addMonths(1);
        return jobs::signOut(db, history, advance);
    }) << QStringList{"Historikk 2 insert", "Jobber 1 update ForfDato"};
    QTest::newRow("history row deleted")
        << Write([](const QSqlDatabase& db) { return history::remove(db, 1); })
        << QStringList{"Historikk 1 delete"};
    // Two new places get storage place ids 2 and 3, because seed's Shelf A already holds 1.
    QTest::newRow("spare part added with two places") << Write([](const QSqlDatabase& db) {
        SparePartEntry part = seededPart();
        part.navn = "Gasket";
        return spareparts::addWithPlaces(db, part, {"Shelf B", "Store 2"}).status();
    }) << QStringList{"ResDeler 2 insert", "LagerPlasser 2 insert", "LagerPlasser 3 insert"};
    QTest::newRow("spare part edited") << Write([](const QSqlDatabase& db) {
        SparePartEntry part = seededPart();
        part.serieNr = "FX-9";
        return spareparts::update(db, 1, part);
    }) << QStringList{"ResDeler 1 update SerieNr"};
    QTest::newRow("spare part deleted")
        << Write([](const QSqlDatabase& db) { return spareparts::remove(db, 1); })
        << QStringList{"ResDeler 1 delete"};
    QTest::newRow("storage place added") << Write([](const QSqlDatabase& db) {
        return storageplaces::add(db, 1, "Locker 4").status();
    }) << QStringList{"LagerPlasser 2 insert"};
    QTest::newRow("storage place removed")
        << Write([](const QSqlDatabase& db) { return storageplaces::remove(db, 1); })
        << QStringList{"LagerPlasser 1 delete"};
    // The supplier's folded search copies are derived: their trigger's update is no change.
    QTest::newRow("supplier added") << Write([](const QSqlDatabase& db) {
        SupplierEntry supplier = seededSupplier();
        supplier.navn = "Nordvik Marine";
        return suppliers::add(db, supplier).status();
    }) << QStringList{"Leverandoer 2 insert"};
    QTest::newRow("supplier edited") << Write([](const QSqlDatabase& db) {
        SupplierEntry supplier = seededSupplier();
        supplier.navn = "ACME";
        return suppliers::update(db, 1, supplier);
    }) << QStringList{"Leverandoer 1 update NAVN"};
    QTest::newRow("supplier deleted")
        << Write([](const QSqlDatabase& db) { return suppliers::remove(db, 1); })
        << QStringList{"Leverandoer 1 delete"};
    QTest::newRow("specification added") << Write([](const QSqlDatabase& db) {
        return specifications::save(db, "601", seededSpecification(), std::nullopt);
    }) << QStringList{"Spesifikasjoner 601 insert"};
    QTest::newRow("specification edited") << Write([](const QSqlDatabase& db) {
        SpecificationEntry specification = seededSpecification();
        specification.critical = true;
        return specifications::save(db, "601.1", specification, 1);
    }) << QStringList{"Spesifikasjoner 601.1 update KriftiskFSikkerhet"};
    // Adding a counter on 601.1 gives it Id 2. Its log row is GangtimerLogg 1, so the seeded
    // counter left no log row. Job 1 on 601.1 is relinked to it.
    QTest::newRow("counter added: its log row and the jobs it now serves")
        << Write([](const QSqlDatabase& db) { return counters::add(db, "601.1", 40); })
        << QStringList{"Gangtimer 2 insert", "GangtimerLogg 1 insert", "Jobber 1 update HListGTID"};
    // The counter id is passed as text. Deleting it relinks job 1, which shows as an HListGTID
    // update.
    QTest::newRow("counter deleted: its jobs relinked")
        << Write([](const QSqlDatabase& db) { return counters::remove(db, "1"); })
        << QStringList{"Gangtimer 1 delete", "Jobber 1 update HListGTID"};
    QTest::newRow("reading") << Write([](const QSqlDatabase& db) {
        return counters::updateReading(db, "1", 150);
    }) << QStringList{"Gangtimer 1 update Idag,SistEndret", "GangtimerLogg 1 insert"};
}

// Each case starts from a fresh seeded database, so ids and Seq values are the same for every row.
void TestJournal::everyWritePathIsJournaled() {
    QFETCH(Write, write);
    QFETCH(QStringList, expected);
    TestDatabase t;
    const qint64 last = seed(t);
    // A failed check inside seed has already been recorded. Going on would compare rows against a
    // partial register.
    if (QTest::currentTestFailed())
        return;

    const Status status = write(t.db());
    QVERIFY2(status.ok(), qPrintable(status.message()));

    const QList<JournalRow> rows = rowsAfter(t.db(), last);
    // The summaries must match exactly, so an extra, missing or reordered journal row fails the
    // case.
    QCOMPARE(summaries(rows), expected);
    // One command, one transaction: its rows read as one change.
    for (const JournalRow& row : rows)
        QCOMPARE(row.txId, rows.first().txId);
}

// Checks that an update records only changed columns, and that an insert records the full new row.
void TestJournal::updateCarriesOnlyWhatChanged() {
    TestDatabase t;
    const qint64 last = seed(t);
    // Only the letter case changes, on a column that compares without regard to it.
    QVERIFY(component::RenameSubComponent(t.db(), "601.1", "PUMP"));
    // Written again as it stands: no change, no row.
    QVERIFY(component::RenameSubComponent(t.db(), "601.1", "PUMP"));

    const QList<JournalRow> rows = rowsAfter(t.db(), last);
    // Only the first rename produced a row. Both Before and After hold just the Teksten column.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().before, QJsonObject({{"Teksten", "Pump"}}));
    QCOMPARE(rows.first().after, QJsonObject({{"Teksten", "PUMP"}}));

    // An insert carries the whole new row, without the derived search copies.
    const QJsonObject supplier =
        QJsonDocument::fromJson(t.value("SELECT After FROM Endringslogg WHERE TableName ="
                                        " 'Leverandoer' AND Op = 'insert'")
                                    .toByteArray())
            .object();
    QCOMPARE(supplier.value("NAVN").toString(), QString("Acme"));
    QCOMPARE(supplier.value("TELEFON").toString(), QString("555"));
    // OTHERINF was never set by seedSupplier, yet it appears, so the insert row carries every
    // column and not just the ones given.
    QVERIFY(supplier.contains("OTHERINF"));
    for (const QString& column : supplier.keys())
        QVERIFY2(!column.endsWith("_Folded"), qPrintable(column));
}

// Statements run directly, outside the store functions, must be journaled just like the store
// writes.
void TestJournal::plainSqlIsJournaled() {
    TestDatabase t;
    const qint64 last = seed(t);
    QVERIFY(RunStatement(t.data(), "UPDATE Jobber SET GTimer = ? WHERE ID = ?", {17, 1}));
    QVERIFY(RunStatement(t.data(), "DELETE FROM Meta"));
    QVERIFY(RunStatement(t.data(), "INSERT INTO Meta (UpdatedJbRHField) VALUES (1)"));

    const QList<JournalRow> rows = rowsAfter(t.db(), last);
    // Only two rows are expected, so the DELETE FROM Meta adds none to the list.
    QCOMPARE(summaries(rows), QStringList({"Jobber 1 update GTimer", "Meta 1 insert"}));
    // GTimer was null before the update, so Before holds a JSON null for it.
    QCOMPARE(rows.first().before, QJsonObject({{"GTimer", QJsonValue()}}));
    QCOMPARE(rows.first().after, QJsonObject({{"GTimer", 17}}));
    // Statements outside a transaction are transactions of their own.
    QVERIFY(rows.at(1).txId > rows.at(0).txId);
}

// The third step fails after two journaled writes have succeeded. Rolling back the transaction
// must remove those journal rows together with the data.
void TestJournal::failedWriteLeavesNoJournalRow() {
    TestDatabase t;
    const qint64 last = seed(t);
    QSqlDatabase db = t.db();
    const Status status = sql::inTransaction(db, [&] {
        if (Status done = component::InsertMainComponent(db, 603, "Steering"); !done)
            return done;
        if (Status done = component::RenameSubComponent(db, "601.1", "Fuel pump"); !done)
            return done;
        return sql::run(db, "UPDATE NoSuchTable SET x = 1");
    });
    QVERIFY(!status.ok());
    QCOMPARE(rowsAfter(db, last).size(), 0);
    // The inserted main component 603 is gone as well, so the journal and the register roll back
    // as one.
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp WHERE CompNr = 603").toInt(), 0);
}

// Checks that a write fails, and leaves no change, when its own journal row cannot be inserted.
void TestJournal::writeFailsWhenItsJournalRowCannotBeWritten() {
    TestDatabase t;
    const qint64 last = seed(t);
    QSqlDatabase db = t.db();
    // This trigger aborts every insert into Endringslogg, so any journaled write fails with its
    // message.
    QVERIFY(sql::run(db, "CREATE TRIGGER journal_full BEFORE INSERT ON Endringslogg BEGIN"
                         " SELECT RAISE(ABORT, 'the journal is full'); END"));
    HistoryEntry history;
    history.jobId = 1;
    history.underCompN = "601.1";
    history.datoUFRT = kDue;
    JobAdvance advance;
    advance.kind = JobAdvance::Kind::DueDate;
    advance.dueDate = kDue.addMonths(1);

    const Status status = jobs::signOut(db, history, advance);
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains("the journal is full"), qPrintable(status.message()));
    // Only the seeded history row remains, and job 1 keeps its due date. The sign-out's two writes
    // were both undone.
    QCOMPARE(t.value("SELECT count(*) FROM Historikk").toInt(), 1);
    QCOMPARE(t.value("SELECT ForfDato FROM Jobber WHERE ID = 1").toString(), QString("2026-04-01"));
    QCOMPARE(rowsAfter(db, last).size(), 0);
}

void TestJournal::transactionsGetTheirOwnTxId() {
    TestDatabase t;
    const qint64 last = seed(t);
    QSqlDatabase db = t.db();
    // Two renames in one transaction should give two journal rows sharing one TxId.
    const auto renameTwice = [&](const QString& a, const QString& b) {
        return sql::inTransaction(db, [&] {
            if (Status done = component::RenameMainComponent(db, "601", a); !done)
                return done;
            return component::RenameSubComponent(db, "601.1", b);
        });
    };
    QVERIFY(renameTwice("E1", "P1"));
    // Rolled back: the TxId it had taken is handed out again, as no row kept it.
    QVERIFY(!sql::inTransaction(db, [&] {
                 // The rename's status is set aside. The transaction fails only because the lambda
                 // returns a failure.
                 component::RenameMainComponent(db, "601", "E2").swallow();
                 return Status::failure("cancelled");
             }).ok());
    QVERIFY(renameTwice("E3", "P3"));

    const QList<JournalRow> rows = rowsAfter(db, last);
    // Two rows come from each committed transaction, and none from the rolled-back one.
    QCOMPARE(rows.size(), 4);
    const qint64 first = rows.at(0).txId;
    QCOMPARE(rows.at(1).txId, first);
    // The second committed transaction gets first + 1, so the id taken by the rolled-back one was
    // reused.
    QCOMPARE(rows.at(2).txId, first + 1);
    QCOMPARE(rows.at(3).txId, first + 1);
    QCOMPARE(rows.at(2).after, QJsonObject({{"Navnet", "E3"}}));
    // Every At value must be a UTC timestamp with milliseconds in exactly this fixed-width form.
    QVERIFY(t.value("SELECT count(*) FROM Endringslogg WHERE At NOT GLOB"
                    " '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:"
                    "[0-9][0-9].[0-9][0-9][0-9]Z'")
                .toInt() == 0);

    // Journal rows written after this call carry the name, as the newest row shows.
    journal::setUserName(db, "Chief");
    QVERIFY(component::RenameMainComponent(db, "601", "E4"));
    QCOMPARE(t.value("SELECT UserName FROM Endringslogg ORDER BY Seq DESC LIMIT 1").toString(),
             QString("Chief"));
}

// Once written, journal rows must reject both UPDATE and DELETE.
void TestJournal::journalRowsAreNeverChanged() {
    TestDatabase t;
    seed(t);
    const int rows = t.value("SELECT count(*) FROM Endringslogg").toInt();
    QVERIFY(!sql::run(t.db(), "UPDATE Endringslogg SET UserName = 'someone'").ok());
    QVERIFY(!sql::run(t.db(), "DELETE FROM Endringslogg").ok());
    QCOMPARE(t.value("SELECT count(*) FROM Endringslogg").toInt(), rows);
    // The rejected UPDATE left no UserName behind, and seed's rows were written with an empty
    // name.
    QCOMPARE(t.value("SELECT count(*) FROM Endringslogg WHERE UserName <> ''").toInt(), 0);
}

// Nested pauses must suppress journaling of the insert inside them. After the inner block ends,
// the mark and later writes are journaled again.
void TestJournal::pausedWritesLeaveOnlyTheMark() {
    TestDatabase t;
    const qint64 last = seed(t);
    QSqlDatabase db = t.db();
    QVERIFY(sql::inTransaction(db, [&] {
        {
            const journal::Pause outer(db);
            const journal::Pause inner(db);
            if (Status done = component::InsertMainComponent(db, 604, "Deck crane"); !done)
                return done;
        }
        return journal::mark(db, "layout step 99");
    }));
    QVERIFY(component::RenameMainComponent(db, "604", "Crane"));

    const QList<JournalRow> rows = rowsAfter(db, last);
    // The mark row has an empty table and key. Renaming 604 is journaled even though its insert
    // was not.
    QCOMPARE(summaries(rows), QStringList({"  mark", "HovedComp 604 update Navnet"}));
    QCOMPARE(rows.first().after, QJsonObject({{"event", "layout step 99"}}));
}

// Each fresh database gets its own identity string of 36 characters and generation 1. Its first
// journal row is the "new register" mark.
void TestJournal::newRegisterHasIdentityAndMark() {
    TestDatabase one;
    TestDatabase two;
    const journal::RegisterIdentity first = journal::identityOf(one.db());
    QCOMPARE(first.identity.size(), 36); // a UUID
    QCOMPARE(first.generation, 1);
    QVERIFY(first.identity != journal::identityOf(two.db()).identity);
    QCOMPARE(one.value("SELECT After FROM Endringslogg WHERE Seq = 1").toString(),
             QString(R"({"event":"new register"})"));
}

// Each row holds an SQL call to the journal's JSON functions and the object Qt would write for it.
// journal_row takes name and value pairs.
void TestJournal::rowsAreWrittenAsQtWritesJson_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QJsonObject>("expected");
    const QString odd = QStringLiteral("a\"\\") + QChar(1) + QChar(8) + QChar(9) + QChar(10) +
                        QChar(12) + QChar(13) + QChar(31) + QChar(127) +
                        QStringLiteral("/\u00e6\u2028") + QString::fromUcs4(U"\U0001F600");
    // The call lists the keys in a mixed order. Sorted by code unit, "GTimer" comes before
    // "GangTForfall" because 'T' is below 'a', and "Zz" comes before "aa".
    QTest::newRow("keys in the order of their code units")
        << "journal_row('b', 1, 'GTimer', 2, 'GangTForfall', 3, 'Zz', 4, 'aa', 5, '\u00e6', 6)"
        << QJsonObject{{"b", 1},  {"GTimer", 2}, {"GangTForfall", 3},
                       {"Zz", 4}, {"aa", 5},     {QStringLiteral("\u00e6"), 6}};
    // The built string covers the quote, the backslash, control characters, DEL, slash, a
    // non-ASCII letter, a line separator and a character outside the basic plane.
    QTest::newRow("texts escaped")
        << "journal_row('t', 'a\"\\' || char(1, 8, 9, 10, 12, 13, 31, 127) || '/\u00e6' ||"
           " char(8232, 128512), 'e', '')"
        << QJsonObject{{"t", odd}, {"e", ""}};
    // The text holds invalid UTF-8. The journal must replace it exactly as QString::fromUtf8 does.
    QTest::newRow("text that is not UTF-8")
        << "journal_row('t', CAST(x'41ff42c3' AS TEXT), 'u', CAST(x'eda080' AS TEXT))"
        << QJsonObject{{"t", QString::fromUtf8("\x41\xff\x42\xc3")},
                       {"u", QString::fromUtf8("\xed\xa0\x80")}};
    // Covers the smallest 64-bit integer, negative zero, values past exact double precision, and
    // literals too large for a double, which SQLite reads as plus or minus infinity.
    QTest::newRow("numbers")
        << "journal_row('i', -9223372036854775807 - 1, 'w', 3.0, 'z', -0.0, 'f', 0.1, 'g', 1e300,"
           " 'h', 9007199254740993.0, 'j', 1e18, 'k', 9223372036854775807.0, 'l', 1e21, 'm',"
           " 123456789012.5, 'n', 1e999, 'o', -1e999)"
        << QJsonObject{{"i", qint64(std::numeric_limits<qint64>::min())},
                       {"w", 3.0},
                       {"z", -0.0},
                       {"f", 0.1},
                       {"g", 1e300},
                       {"h", 9007199254740993.0},
                       {"j", 1e18},
                       {"k", 9223372036854775807.0},
                       {"l", 1e21},
                       {"m", 123456789012.5},
                       {"n", std::numeric_limits<double>::infinity()},
                       {"o", -std::numeric_limits<double>::infinity()}};
    // A blob is written as an uppercase hex literal string, with the empty blob as X''. NULL
    // becomes JSON null.
    QTest::newRow("null and bytes")
        << "journal_row('n', NULL, 'b', x'00ff', 'c', x'')"
        << QJsonObject{{"n", QJsonValue::Null}, {"b", "X'00FF'"}, {"c", "X''"}};
    // With no arguments the result is an empty object.
    QTest::newRow("no columns") << "journal_row()" << QJsonObject();
    // journal_changed takes a flag, 0 for Before and 1 for After, then name, old, new triples. It
    // keeps only the columns that differ: 'a' (1 vs 1) and 'd' (2 vs 2.0) drop out, while 'e' ('p'
    // vs 'P') stays.
    QTest::newRow("changed columns, before")
        << "journal_changed(0, 'a', 1, 1, 'b', 'x', 'y', 'c', NULL, 2, 'd', 2, 2.0, 'e', 'p', 'P')"
        << QJsonObject{{"b", "x"}, {"c", QJsonValue::Null}, {"e", "p"}};
    QTest::newRow("changed columns, after")
        << "journal_changed(1, 'a', 1, 1, 'b', 'x', 'y', 'c', NULL, 2, 'd', 2, 2.0, 'e', 'p', 'P')"
        << QJsonObject{{"b", "y"}, {"c", 2}, {"e", "P"}};
}

// Byte for byte what QJsonDocument writes, so the journal's text never depends on how it
// was made.
void TestJournal::rowsAreWrittenAsQtWritesJson() {
    QFETCH(QString, call);
    QFETCH(QJsonObject, expected);
    TestDatabase t;
    // The comparison is of whole texts, so key order, spacing, escapes and number forms must all
    // agree with Qt's compact form.
    QCOMPARE(t.value("SELECT " + call).toString(),
             QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
