// The change log: its filters, the words a crew reads for each kind of change, every field
// of one row before and after, and the printed log from the report engine and quorvel-report.
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "ToolProcess.h"
#include "changelog/ChangeLogReport.h"
#include "changelog/ChangeWords.h"
#include "data/Sql.h"
#include "users/Session.h"
#include "users/UserStore.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace changelog;

// Registering Filter as a metatype lets it be a column type of QTest::addColumn and be read back
// by QFETCH in the data-driven tests below.
Q_DECLARE_METATYPE(changelog::Filter)

namespace {

// The moment a journal row of the fixture is written: noon of `day` on the user's clock.
QString noonOf(const QDate& day) {
    // The day's local noon is stored as UTC ISO text with milliseconds; printedLog expects a row
    // written for kFeb1 to print as "01.02.2027 12:00", so the read side shows the moment on the
    // local clock again.
    return QDateTime(day, QTime(12, 0)).toUTC().toString(Qt::ISODateWithMs);
}

// Journal rows as another day's work left them: (day, user, table, key, op).
void journalRow(TestDatabase& t, const QDate& day, const QString& user, const QString& table,
                const QString& key, const QString& op = "insert", const QString& after = "{}") {
    // Rows go straight into Endringslogg with TxId 1, so a fixture can give any past day, user and
    // record key, while changes made through SQL in the tests happen on the pinned day.
    t.insert("Endringslogg", {"At", "UserName", "TxId", "TableName", "RowKey", "Op", "After"},
             {noonOf(day), user, 1, table, key, op, after});
}

// Each line is "user | description", in the order read returns, which is newest first; one
// Subjects over the same database serves every entry.
QStringList linesOf(TestDatabase& t, const Filter& filter) {
    std::vector<Entry> entries;
    // A failed read becomes a single line that carries the message, so the QCOMPARE that follows
    // prints the reason instead of a bare empty list.
    if (Status status = read(t.db(), filter, &entries); !status)
        return {"failed: " + status.message()};
    Subjects subjects(t.db());
    QStringList lines;
    for (const Entry& entry : entries)
        lines << entry.user + " | " + describe(entry, subjects);
    return lines;
}

// The line of the newest journal row.
QString newestLine(TestDatabase& t) {
    // An empty Filter reads everything, newest first; section(" | ", 1) drops the user part, and
    // an empty journal gives an empty string.
    const QStringList lines = linesOf(t, {});
    return lines.isEmpty() ? QString() : lines.first().section(" | ", 1);
}

// All text items of all pages in page order, so checks need not know on which page or at which
// place a line was laid out.
QStringList pageTexts(const report::Document& document) {
    QStringList texts;
    for (const report::Page& page : document.pages)
        for (const report::TextItem& item : page.texts)
            texts << item.text;
    return texts;
}

// The fixture's days are counted from here, each one before the pinned day of 01.03.2027.
const QDate kFeb1(2027, 2, 1);

} // namespace

class TestChangeLog : public QObject {
    Q_OBJECT

private slots:
    // Pins the test environment to 01.03.2027, a day after every journal row the fixtures write.
    void initTestCase() { pinTestEnvironment(QDate(2027, 3, 1)); }
    void filters_data();
    void filters();
    void filtersReadThroughAnIndex_data();
    void filtersReadThroughAnIndex();
    void wordsForEachKindOfChange_data();
    void wordsForEachKindOfChange();
    void wordsOfUserEvents();
    void fieldsOfOneRow();
    void printedLog();
};

void TestChangeLog::filters_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("keys"); // newest first
    const auto filter = [](QDate from, QDate to, QString user, QString component, RecordKind kind) {
        return Filter{from, to, user, component, kind};
    };
    // With no filter all five fixture rows come back by day: 8 (4 Feb), 601.11 (3 Feb), 601.1 (2
    // Feb), 601 (1 Feb), 7 (31 Jan).
    QTest::newRow("everything") << Filter{} << QStringList{"8", "601.11", "601.1", "601", "7"};
    // from and to both equal 2 Feb, and the one row of that day is kept, so both ends of the range
    // count as inside.
    QTest::newRow("one day, both ends kept")
        << filter(kFeb1.addDays(1), kFeb1.addDays(1), {}, {}, RecordKind::Any)
        << QStringList{"601.1"};
    // An empty end leaves the range open: from 3 Feb gives 601.11 and 8.
    QTest::newRow("from a day on")
        << filter(kFeb1.addDays(2), {}, {}, {}, RecordKind::Any) << QStringList{"8", "601.11"};
    // "kari" finds Kari's rows 601 and 601.11, so the user is matched without regard to case.
    QTest::newRow("user in other case")
        << filter({}, {}, "kari", {}, RecordKind::Any) << QStringList{"601.11", "601"};
    // 601.1 matches its own row and job 8, whose After holds UNDERCOMPN 601.1, but not 601.11: the
    // match is on whole dotted parts, not on a text prefix.
    QTest::newRow("a component and what is below it")
        << filter({}, {}, {}, "601.1", RecordKind::Any) << QStringList{"8", "601.1"};
    // Everything under 601 is kept; only job 7, on 602.1, is left out.
    QTest::newRow("a main component")
        << filter({}, {}, {}, "601", RecordKind::Any) << QStringList{"8", "601.11", "601.1", "601"};
    QTest::newRow("jobs") << filter({}, {}, {}, {}, RecordKind::Jobs) << QStringList{"8", "7"};
    // Ola wrote rows 7, 601.1 and 8, and of these only the UnderComp row 601.1 is a component.
    QTest::newRow("components by Ola")
        << filter({}, {}, "Ola", {}, RecordKind::Components) << QStringList{"601.1"};
    QTest::newRow("nothing") << filter({}, {}, "Per", {}, RecordKind::Any) << QStringList{};
}

void TestChangeLog::filters() {
    QFETCH(Filter, filter);
    QFETCH(QStringList, keys);
    TestDatabase t;
    QVERIFY(sql::run(t.db(), "DELETE FROM Endringslogg WHERE 0").ok());
    // The fresh database may already hold journal rows, so only entries with a Seq above this one
    // are compared.
    const qint64 start = t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
    journalRow(t, kFeb1.addDays(-1), "Ola", "Jobber", "7", "insert",
               R"({"Jobbordre":"Old","UNDERCOMPN":"602.1"})");
    journalRow(t, kFeb1, "Kari", "HovedComp", "601", "insert", R"({"CompNr":601})");
    journalRow(t, kFeb1.addDays(1), "Ola", "UnderComp", "601.1");
    journalRow(t, kFeb1.addDays(2), "Kari", "UnderComp", "601.11");
    journalRow(t, kFeb1.addDays(3), "Ola", "Jobber", "8", "insert",
               R"({"Jobbordre":"Skift filter","UNDERCOMPN":"601.1"})");

    std::vector<Entry> entries;
    QVERIFY(read(t.db(), filter, &entries).ok());
    QStringList found;
    for (const Entry& entry : entries)
        if (entry.seq > start)
            found << entry.key;
    QCOMPARE(found, keys);
}

void TestChangeLog::filtersReadThroughAnIndex_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QString>("index");
    // kFeb1.addMonths(1).addDays(-1) is 28.02.2027, a whole month with both ends kept.
    QTest::newRow("a month")
        << Filter{kFeb1, kFeb1.addMonths(1).addDays(-1), {}, {}, RecordKind::Any}
        << "ix_Endringslogg_At";
    // Even a lower-case name, matched without regard to case, must still be answered through the
    // UserName index.
    QTest::newRow("a user in any case")
        << Filter{{}, {}, "kari", {}, RecordKind::Jobs} << "ix_Endringslogg_UserName";
}

// The journal grows by every change for years: a filter on time or user must not read it all.
void TestChangeLog::filtersReadThroughAnIndex() {
    QFETCH(Filter, filter);
    QFETCH(QString, index);
    TestDatabase t;
    // statementOf gives the SQL text and parameters that read would run for this filter, so its
    // plan can be asked for without reading any rows.
    const Statement statement = statementOf(filter);
    QSqlQuery plan(t.db());
    // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the detail text of each step, where
    // "USING INDEX name" appears.
    QVERIFY(sql::exec(plan, "EXPLAIN QUERY PLAN " + statement.text, statement.params));
    QString steps;
    while (plan.next())
        steps += plan.value(3).toString() + '\n';
    // On failure the whole plan is printed, showing which step scanned instead.
    QVERIFY2(steps.contains("USING INDEX " + index), qPrintable(steps));
}

void TestChangeLog::wordsForEachKindOfChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line");
    // Dates are stored as ISO text and shown as dd.MM.yyyy on both sides of the arrow.
    QTest::newRow("job due date")
        << "UPDATE Jobber SET ForfDato = '2027-02-15' WHERE ID = 1"
        << "Job 'Skift filter' on 601.1: due date 01.02.2027 → 15.02.2027";
    // The subject names the job by its new name, while the change shows both names.
    QTest::newRow("job renamed") << "UPDATE Jobber SET Jobbordre = 'Bytt filter' WHERE ID = 1"
                                 << "Job 'Bytt filter' on 601.1: name Skift filter → Bytt filter";
    // A deleted job is still named by the values it had before removal.
    QTest::newRow("job deleted") << "DELETE FROM Jobber WHERE ID = 1"
                                 << "Job 'Skift filter' on 601.1: deleted";
    QTest::newRow("job added") << "INSERT INTO Jobber (UNDERCOMPN, Jobbordre) VALUES"
                                  " ('601.2', 'Smør lager')"
                               << "Job 'Smør lager' on 601.2: added";
    QTest::newRow("main component renamed")
        << "UPDATE HovedComp SET Navnet = 'Motor' WHERE CompNr = 601"
        << "Main component 601 'Motor': name Engine → Motor";
    QTest::newRow("sub component added")
        << "INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr) VALUES"
           " ('601', '601.2', 'Lager', '601')"
        << "Component 601.2 'Lager': added";
    // Without WHERE the update reaches only the single row the builder made.
    QTest::newRow("specification") << "UPDATE Spesifikasjoner SET SerieNr = 'S-2'"
                                   << "Specification 601.1: serial number S-1 → S-2";
    QTest::newRow("supplier") << "UPDATE Leverandoer SET TELEFON = '556'"
                              << "Supplier 'Acme': telephone 555 → 556";
    // A value set to NULL is shown as "(empty)".
    QTest::newRow("spare part emptied")
        << "UPDATE ResDeler SET SerieNr = NULL"
        << "Spare part 'Filter insert' on 601.1: serial number X-9 → (empty)";
    QTest::newRow("counter reading") << "UPDATE Gangtimer SET Idag = 150"
                                     << "Counter on 601: reading 100 → 150";
    QTest::newRow("history added") << "INSERT INTO Historikk (UNDERCOMPN, HvemGJ) VALUES"
                                      " ('601.1', 'Ola')"
                                   << "History entry on 601.1: added";
}

void TestChangeLog::wordsForEachKindOfChange() {
    QFETCH(QString, change);
    QFETCH(QString, line);
    TestDatabase t;
    // Every expected "before" value comes from this register: Engine, counter 100, due date
    // 2027-02-01, serial numbers S-1 and X-9, and supplier Acme at 555.
    RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump");
    RegisterBuilder(t).counter("601", 100);
    // The job is the first Jobber row, which is why the changes address it as ID = 1.
    RegisterBuilder(t).calendarJob("601.1", "Skift filter", "2027-02-01", 1, "M");
    RegisterBuilder(t).specification("601.1", {{"SerieNr", "S-1"}});
    RegisterBuilder(t).part("601.1", {{"Navn", "Filter insert"}, {"SerieNr", "X-9"}});
    t.insert("Leverandoer", {"NAVN", "TELEFON"}, {"Acme", "555"});
    QVERIFY(sql::run(t.db(), change).ok());
    // Only the newest journal row is compared, so the rows the builder wrote do not matter.
    QCOMPARE(newestLine(t), line);
}

void TestChangeLog::wordsOfUserEvents() {
    TestDatabase t;
    QVERIFY(users::addUser(t.db(), "Kari", users::Role::ChiefEngineer, "Maskinrom 7").ok());
    QVERIFY(users::addUser(t.db(), "Ola", users::Role::Engineer, "Smøreolje 42").ok());
    users::Session session(t.data());
    QVERIFY(!session.signIn("Kari", "feil passord").status.ok());
    QVERIFY(session.signIn("Kari", "Maskinrom 7").status.ok());
    QVERIFY(users::changeRole(t.db(), "Ola", users::Role::Viewer).ok());
    QVERIFY(session.resetPassword("Ola", "Nytt passord").ok());
    QVERIFY(session.switchTo("Ola", "Nytt passord").status.ok());
    QVERIFY(session.signOut().ok());
    // Events come newest first, and those that happen before anyone is signed in carry no user, so
    // their lines begin with " | ". After switchTo, Ola is the user of the last two events.
    QCOMPARE(
        linesOf(t, {{}, {}, {}, {}, RecordKind::Users}),
        QStringList({"Ola | Ola signed out", "Ola | Switched user from Kari to Ola",
                     "Kari | Password of 'Ola' reset",
                     "Kari | Role of 'Ola' changed from engineer to viewer",
                     "Kari | Kari signed in", " | Failed sign-in as 'Kari'",
                     " | User 'Ola' added as engineer", " | User 'Kari' added as chief engineer"}));
    // The oldest Register event is the creation of the register itself.
    QCOMPARE(linesOf(t, {{}, {}, {}, {}, RecordKind::Register}).constLast(),
             QString(" | Whole register: new register"));
}

void TestChangeLog::fieldsOfOneRow() {
    TestDatabase t;
    RegisterBuilder(t).calendarJob("601.1", "Skift filter", "2027-02-01", 1, "M");
    QVERIFY(sql::run(t.db(), "UPDATE Jobber SET ForfDato = '2027-02-15', Jobbdescr = 'Se manual'"
                             " WHERE ID = 1")
                .ok());
    std::vector<Entry> entries;
    QVERIFY(read(t.db(), {{}, {}, {}, {}, RecordKind::Jobs}, &entries).ok());
    // One Jobs entry for the builder's insertion and one for the update; the update is newer, so
    // it comes first.
    QCOMPARE(entries.size(), std::size_t(2));

    QStringList update;
    // Each field is labelled with its column name in brackets, and its values are formatted as in
    // the change lines.
    for (const FieldChange& change : fieldChanges(entries.at(0)))
        update << change.field + ": " + change.before + " → " + change.after;
    QCOMPARE(update, QStringList({"due date (ForfDato): 01.02.2027 → 15.02.2027",
                                  "description (Jobbdescr): (empty) → Se manual"}));

    const QList<FieldChange> added = fieldChanges(entries.at(1));
    // An insertion lists its fields with nothing before them; the test requires at least five but
    // no exact count.
    QVERIFY(added.size() >= 5);
    for (const FieldChange& change : added)
        QVERIFY2(change.before.isEmpty(), qPrintable(change.field));
    QVERIFY(std::any_of(added.begin(), added.end(), [](const FieldChange& change) {
        return change.field == "name (Jobbordre)" && change.after == "Skift filter";
    }));
}

void TestChangeLog::printedLog() {
    TestDatabase t;
    journalRow(t, kFeb1, "Kari", "HovedComp", "601", "insert",
               R"({"CompNr":601,"Navnet":"Motor"})");
    journalRow(t, kFeb1.addDays(1), "Ola", "HovedComp", "602", "insert",
               R"({"CompNr":602,"Navnet":"Pumpe"})");
    // kFeb1.addDays(27) is 28.02.2027; "KARI" in capitals still takes Kari's row 601 and leaves
    // out Ola's 602 ("Pumpe").
    const Filter february{kFeb1, kFeb1.addDays(27), "KARI", {}, RecordKind::Any};
    const ReportOutcome outcome = buildReport(t.db(), february, "01.03.2027");
    QVERIFY(outcome.status.ok());
    const QStringList texts = pageTexts(outcome.document);
    QVERIFY(texts.contains("Change log"));
    // The heading repeats the filter, with the user as it was typed.
    QVERIFY(texts.contains("From 01.02.2027 to 28.02.2027 user KARI"));
    QVERIFY(texts.contains("01.02.2027 12:00"));
    QVERIFY(texts.join(' ').contains("Main component 601 'Motor': added"));
    QVERIFY(!texts.join(' ').contains("Pumpe"));
    // No fixture row falls between 23 and 31 January, so emptyMessage names that range.
    QCOMPARE(buildReport(t.db(), {kFeb1.addDays(-9), kFeb1.addDays(-1), {}, {}, RecordKind::Any},
                         "01.03.2027")
                 .emptyMessage,
             QString("There are no changes in the change log for: From 23.01.2027 to 31.01.2027."));

    // LukkDatabaser is called on the data before a separate process opens the same folder
    // t.folder().
    t.data().LukkDatabaser();
    QTemporaryDir out;
    const QString pdf = out.filePath("log.pdf");
    const QString tool = QStringLiteral(QUORVEL_REPORT_TOOL);
    const QStringList common = {"--data-dir", t.folder(), "changelog", "--pdf", pdf};
    const ToolRun done = runTool(
        tool, common + QStringList{"--from", "01.02.2027", "--to", "28.02.2027", "--user", "Kari"});
    QVERIFY2(done.code == 0, qPrintable(done.err));
    QFile written(pdf);
    // The first five bytes of a PDF file are "%PDF-".
    QVERIFY(written.open(QIODevice::ReadOnly) && written.read(5) == "%PDF-");
    // An ISO date for --from and a missing --to both end with code 2; a valid January range with
    // no changes ends with code 3.
    QCOMPARE(runTool(tool, common + QStringList{"--from", "2027-02-01", "--to", "28.02.2027"}).code,
             2);
    QCOMPARE(runTool(tool, common + QStringList{"--from", "01.02.2027"}).code, 2);
    QCOMPARE(runTool(tool, common + QStringList{"--from", "01.01.2027", "--to", "02.01.2027"}).code,
             3);
}

QTEST_MAIN(TestChangeLog)
#include "tst_changelog.moc"
