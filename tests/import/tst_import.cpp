/*
 * Tests the import of legacy Access .mdb files into a SQLite register, and the start-up paths
 * around it. Fixtures from the source tree are copied into temporary folders, and Imported runs
 * importLegacyDatabase and opens the result. initTestCase builds two shared imports, one from a
 * current release and one from an old release, and then upgrades the old one. Later slots read
 * those shared imports, and the id probe writes only inside a rolled-back transaction. Other slots
 * cover start-up through openStartupDatabase and chooseDataFolder, refusal of bad input without
 * leftover files, and the command-line tool.
 */
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/DataFolder.h"
#include "data/LegacyImport.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/StartupDatabase.h"
#include "data/TDataForm.h"
#include "data/TUpdateDBForm.h"
#include "runhours/TRunningHourFinder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The path is built from the QUORVEL_SOURCE_DIR environment variable; if that is unset, the path
// starts at /tests and the fixture is not found.
QString fixture(const QString& name) {
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/import/fixtures/" + name;
}

// A missing or unreadable file gives an empty array, so a comparison with the expected bytes
// fails.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden entries are listed too, so a leftover scratch file whose name starts with a dot still
// shows up in the comparisons.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Every row of every table, values quoted, so NULL and '' and 1 and '1' stay apart.
QString dumpOf(const QSqlDatabase& db) {
    QString dump;
    // Ordering by rowid makes two dumps of the same rows compare equal line for line.
    for (const QString& table : schema::tableNames()) {
        QSqlQuery query(db);
        // A table that cannot be read makes the whole dump empty.
        if (!sql::exec(query, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
            return QString();
        dump += table + ":\n";
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                // The type name before the quoted text keeps a number 1 apart from a text '1',
                // which would otherwise print alike.
                values << (v.isNull() ? QStringLiteral("NULL")
                                      : QStringLiteral("%1'%2'").arg(v.typeName(), v.toString()));
            }
            dump += values.join('|') + '\n';
        }
    }
    return dump;
}

// One fixture imported into its own folder and opened.
struct Imported {
    // Declared first, so it is destroyed last, after data; the folder and its files outlive the
    // open register.
    QTemporaryDir dir;
    TDataForm data;
    // Filled by importLegacyDatabase; rows(table) gives the count it copied for each table.
    LegacyImportSummary summary;
    QString source;
    // The copied source's bytes before the import, compared afterwards to show that the .mdb was
    // only read.
    QByteArray sourceBytes;
    // Holds the first failure of either the import or the open; tests check it before they use
    // data.
    Status status = Status::success();

    explicit Imported(const QString& fixtureName) {
        source = dir.filePath(fixtureName);
        // The copy's result is not checked here; a failed copy shows up as an import failure in
        // status.
        QFile::copy(fixture(fixtureName), source);
        sourceBytes = bytesOf(source);
        status = importLegacyDatabase(source, dir.filePath("Quorvel.db"), &summary);
        // The register is opened only after a successful import, so data stays closed on failure.
        if (status)
            status = data.open(dir.filePath("Quorvel.db"));
    }
    // Returns the first value of the query's first row on the imported register.
    QVariant value(const QString& text, const QVariantList& params = {}) const {
        return scalarOf(data.db(), text, params);
    }
};

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void importsEveryRowAndId_data();
    void importsEveryRowAndId();
    void keepsValuesAsStored_data();
    void keepsValuesAsStored();
    void passwordDoesNotChangeWhatIsRead();
    void oldReleaseComesThroughUpgrade_data();
    void oldReleaseComesThroughUpgrade();
    void oldReleaseCountersAndMarkers();
    void startupImportsLegacyDatabase();
    void readOnlyProgramFolderIsTakenOver();
    void refusesBadInput_data();
    void refusesBadInput();
    void refusesExistingTarget();
    void exceptionLeavesNoDatabase();
    void failedUpgradeLeavesNoTarget();
    void commandLineTool();

private:
    // Made in initTestCase after pinTestEnvironment has run, which a plain member constructed with
    // the test object could not wait for.
    std::unique_ptr<Imported> m_current;
    std::unique_ptr<Imported> m_old;
    QHash<int, QVariant> m_oldStoredNames; // Jobbordre before the upgrade
};

void TestImport::initTestCase() {
    pinTestEnvironment();
    // Fails early and names the path if the fixtures cannot be found.
    QVERIFY2(QFile::exists(fixture("current.mdb")), qPrintable(fixture("current.mdb")));
    m_current = std::make_unique<Imported>("current.mdb");
    QVERIFY2(m_current->status.ok(), qPrintable(m_current->status.message()));

    m_old = std::make_unique<Imported>("old-release.mdb");
    QVERIFY2(m_old->status.ok(), qPrintable(m_old->status.message()));
    // The names are read before the upgrade, so oldReleaseComesThroughUpgrade can compare the
    // trimmed originals with what the upgrade leaves.
    QSqlQuery names(m_old->data.db());
    QVERIFY(sql::exec(names, "SELECT ID, Jobbordre FROM Jobber"));
    while (names.next())
        m_oldStoredNames.insert(names.value(0).toInt(), names.value(1));
    // The upgrade runs here, once, on the shared old import; every later test sees the upgraded
    // register.
    QVERIFY(TUpdateDBForm(m_old->data).Upgrade());

    // The .mdb files are only read, and no scratch file is left beside the result.
    for (const Imported* imported : {m_current.get(), m_old.get()}) {
        QCOMPARE(bytesOf(imported->source), imported->sourceBytes);
        QCOMPARE(QDir(imported->dir.path()).entryList({"*.part"}, QDir::Files), QStringList());
    }
}

void TestImport::importsEveryRowAndId_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("ids"); // in order; empty for tables without ids
    QTest::addColumn<int>("nextId");  // what the next insert gets; 0: no AutoNumber
    QTest::newRow("HovedComp") << "HovedComp" << 7 << "" << 0;
    QTest::newRow("UnderComp") << "UnderComp" << 17 << "" << 0;
    QTest::newRow("Spesifikasjoner") << "Spesifikasjoner" << 5 << "" << 0;
    // Ids 1 to 21 and 23 make 22 rows, and the next insert gets 24, one above the highest id.
    QTest::newRow("Jobber, 22 deleted")
        << "Jobber" << 22 << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,23" << 24;
    QTest::newRow("Historikk") << "Historikk" << 12 << "1,2,3,4,5,6,7,8,9,10,11,12" << 13;
    // Part 7 was the newest part and was deleted: its id never comes back.
    QTest::newRow("ResDeler, newest deleted") << "ResDeler" << 6 << "1,2,3,4,5,6" << 8;
    QTest::newRow("LagerPlasser") << "LagerPlasser" << 8 << "1,2,3,4,5,6,7,8" << 9;
    QTest::newRow("Leverandoer") << "Leverandoer" << 5 << "1,2,3,4,5" << 6;
    QTest::newRow("Gangtimer") << "Gangtimer" << 5 << "1,2,3,4,5" << 6;
    // An AutoNumber without a primary key numbers the rows all the same.
    QTest::newRow("Meta, AutoNumber without key") << "Meta" << 1 << "1" << 2;
}

void TestImport::importsEveryRowAndId() {
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QString, ids);
    QFETCH(int, nextId);
    const Imported& t = *m_current;
    // The summary's count and the table's own count must both match, so no row was dropped or
    // doubled on the way in.
    QCOMPARE(t.summary.rows(table), qint64(rows));
    QCOMPARE(t.value(QString("SELECT count(*) FROM %1").arg(table)).toInt(), rows);
    if (ids.isEmpty())
        return;
    const QString idColumn = table == "Gangtimer" ? "Id" : "ID";
    // group_concat over the sorted ids gives text such as "1,2,3,4,5" for Leverandoer, compared
    // with the expected list.
    QCOMPARE(t.value(QString("SELECT group_concat(%1) FROM (SELECT %1 FROM %2 ORDER BY %1)")
                         .arg(idColumn, table))
                 .toString(),
             ids);
    // The next id, in a transaction that fails on purpose, so the shared import stays as read.
    int next = 0;
    // An insert with default values takes the next AutoNumber, and max() then reads it. For
    // ResDeler, six rows with ids up to 6 must still give 8, so the counter must come over from
    // the source and not from max(ID).
    const Status probe = sql::inTransaction(t.data.db(), [&] {
        if (Status status =
                sql::run(t.data.db(), QString("INSERT INTO %1 DEFAULT VALUES").arg(table));
            !status)
            return status;
        next = t.value(QString("SELECT max(%1) FROM %2").arg(idColumn, table)).toInt();
        return Status::failure("rolled back");
    });
    // The message must be the lambda's own, which shows that the insert succeeded and next holds a
    // real id.
    QCOMPARE(probe.message(), QString("rolled back"));
    QCOMPARE(next, nextId);
}

void TestImport::keepsValuesAsStored_data() {
    // quote() shows NULL as NULL, text in quotes and numbers bare.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letters in a name") << "SELECT quote(Navnet) FROM HovedComp WHERE CompNr = 701"
                                       << "'Livbåter og redningsutstyr'";
    // Bare numbers show that CompNr holds integers, in the source's row order.
    QTest::newRow("main numbers stay whole numbers")
        << "SELECT group_concat(quote(CompNr)) FROM (SELECT CompNr FROM HovedComp ORDER BY rowid)"
        << "601,602,112,12,701,615,903";
    QTest::newRow("letters in a certificate authority")
        << "SELECT quote(Myndighet) FROM Jobber WHERE ID = 10"
        << "'Sjøfartsdirektoratet'";
    QTest::newRow("who did the work")
        << "SELECT count(DISTINCT HvemGJ) FROM Historikk"
           " WHERE HvemGJ IN ('Per Ølstad', 'Jørgen Sæther', 'Kaptein Åse Bø')"
        << "3";
    QTest::newRow("date without time") << "SELECT quote(ForfDato) FROM Jobber WHERE ID = 1"
                                       << "'2027-06-30'";
    QTest::newRow("date with a time of day") << "SELECT quote(ForfDato) FROM Jobber WHERE ID = 14"
                                             << "'2026-11-30 14:30:00'";
    QTest::newRow("issue date") << "SELECT quote(SUtstDato) FROM Jobber WHERE ID = 10"
                                << "'2021-05-15'";
    QTest::newRow("no issue date") << "SELECT quote(SUtstDato) FROM Jobber WHERE ID = 11"
                                   << "NULL";
    QTest::newRow("running-hour job has no due date")
        << "SELECT quote(ForfDato) || quote(IntrvDato) FROM Jobber WHERE ID = 2"
        << "NULLNULL";
    QTest::newRow("counter never changed") << "SELECT quote(SistEndret) FROM Gangtimer WHERE Id = 4"
                                           << "NULL";
    QTest::newRow("yes/no as 0 and 1: GTimer")
        << "SELECT group_concat(ID) FROM (SELECT ID FROM Jobber WHERE GTimer = 1 ORDER BY ID)"
        << "2,3,7,8";
    QTest::newRow("yes/no as 0 and 1: every GTimer is 0 or 1")
        << "SELECT count(*) FROM Jobber WHERE GTimer NOT IN (0, 1) OR GTimer IS NULL"
        << "0";
    QTest::newRow("only component 12 is critical")
        << "SELECT group_concat(UnderKompNr) FROM Spesifikasjoner WHERE KriftiskFSikkerhet = 1"
        << "12";
    // quote('') prints as '' and quote of the text 0 as '0', so an empty CompNr followed by the
    // link 0 reads '''0'.
    QTest::newRow("empty CompNr of a two-digit main component")
        << "SELECT quote(CompNr) || quote(HListGTID) FROM Jobber WHERE ID = 14"
        << "'''0'";
    QTest::newRow("counter link is text") << "SELECT quote(HListGTID) FROM Jobber WHERE ID = 15"
                                          << "'12.3'";
    // typeof shows the hours stayed text and were not turned into numbers.
    QTest::newRow("hours typed as text")
        << "SELECT group_concat(typeof(GTUtfoert) || ':' || GTUtfoert) FROM Historikk"
           " WHERE ID IN (1, 3)"
        << "text:8000,text:19500";
    QTest::newRow("empty description is ''") << "SELECT quote(Jobbdescr) FROM Jobber WHERE ID = 4"
                                             << "''";
    QTest::newRow("NULL columns of job 19")
        << "SELECT quote(JobbType) || quote(Department) || quote(Jobbdescr) || quote(Myndighet)"
           " || quote(SUtstDato) FROM Jobber WHERE ID = 19"
        << "NULLNULLNULLNULLNULL";
    QTest::newRow("lower-case codes kept")
        << "SELECT JobbType || '/' || AarMnd FROM Jobber WHERE ID = 20"
        << "kon/mnds";
    QTest::newRow("history of a deleted job keeps its link")
        << "SELECT JobbID FROM Historikk WHERE ID = 2"
        << "22";
    QTest::newRow("NULL history columns")
        << "SELECT quote(InfoHBleG) || quote(HvemGJ) || quote(GTUtfoert) FROM Historikk"
           " WHERE ID = 11"
        << "NULLNULLNULL";
    // An empty text and a NULL stay apart: FAX is '' while PostNr and Kommune are NULL.
    QTest::newRow("FAX '' but PostNr NULL")
        << "SELECT quote(FAX) || quote(PostNr) || quote(Kommune) FROM Leverandoer"
           " WHERE NAVN LIKE 'MAN%'"
        << "''NULLNULL";
    QTest::newRow("supplier with only a name")
        << "SELECT quote(ADRESSE) || quote(TELEFON) || quote(FAX) || quote(E_POST) ||"
           " quote(OTHERINF) || quote(PostNr) || quote(Kommune) FROM Leverandoer"
           " WHERE NAVN = 'Fjord Elektro'"
        << "NULLNULLNULLNULLNULLNULLNULL";
    QTest::newRow("postal codes and places")
        << "SELECT group_concat(PostNr || ' ' || Kommune, '; ') FROM Leverandoer"
           " WHERE PostNr IS NOT NULL"
        << "6002 Ålesund; 6025 Ålesund; 5003 Bergen";
    // The sum of a comparison counts the rows where it is true: two places named 7, one of them
    // with an empty LagerHvor.
    QTest::newRow("storage places of the deleted part, one empty")
        << "SELECT count(*) || '/' || sum(LagerHvor = '') FROM LagerPlasser WHERE NAVN = '7'"
        << "2/1";
    QTest::newRow("part with NULL columns")
        << "SELECT quote(Type) || quote(Leverandoer) || quote(DivInfo) FROM ResDeler WHERE ID = 6"
        << "NULLNULLNULL";
    QTest::newRow("micro sign") << "SELECT Type FROM ResDeler WHERE ID = 3"
                                << "Returfilter 10 µm";
    QTest::newRow("memo with CR LF lines, letters and degrees")
        << "SELECT count(*) FROM Spesifikasjoner WHERE DivInfo LIKE '%' || char(13, 10) || '%'"
           " AND DivInfo LIKE '%85 °C%'"
        << "1";
    // Each CR LF pair removed shortens the text by 2, so 4 means two line breaks, that is, three
    // lines.
    QTest::newRow("three-line supplier memo")
        << "SELECT length(OTHERINF) - length(replace(OTHERINF, char(13, 10), '')) FROM"
           " Leverandoer WHERE ID = 1"
        << "4";
    // A length of 4554 and the removed characters halved give 64 CR LF pairs, checking that a memo
    // stored over several pages comes back whole.
    QTest::newRow("long memo whole, over several pages")
        << "SELECT length(InfoHBleG) || '/' || ((length(InfoHBleG) -"
           " length(replace(InfoHBleG, char(13, 10), ''))) / 2) FROM Historikk WHERE ID = 8"
        << "4554/64";
    // The expected text reads as ID 1, Versjon the text '2.0', and a NULL UpdatedJbRHField.
    QTest::newRow("extra Meta columns carried over")
        << "SELECT quote(ID) || quote(Versjon) || quote(UpdatedJbRHField) FROM Meta"
        << "1'2.0'NULL";
    QTest::newRow("description column last, as in the .mdb")
        << "SELECT name FROM pragma_table_info('Jobber') ORDER BY cid DESC LIMIT 1"
        << "Jobbdescr";
    QTest::newRow("declared types for the upgrade")
        << "SELECT group_concat(type) FROM (SELECT type FROM pragma_table_info('Meta'))"
        << "INTEGER,TEXT,TINYINT";
    // There must be as many ix_ indexes as there are entries in schema::indexDefinitions.
    QTest::newRow("indexes created")
        << "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix_%'"
        << QString::number(schema::indexDefinitions().size());
}

void TestImport::keepsValuesAsStored() {
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QSqlQuery q(m_current->data.db());
    // A failing query prints the driver's error.
    QVERIFY2(sql::exec(q, query).ok(), qPrintable(q.lastError().text()));
    // Only the first value of the first row is compared.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), expected);
}

void TestImport::passwordDoesNotChangeWhatIsRead() {
    // A Jet 4 database password guards no page: the same rows come out.
    Imported withPassword("password.mdb");
    QVERIFY2(withPassword.status.ok(), qPrintable(withPassword.status.message()));
    // Comparing the two whole dumps checks every table and every value, not a sample.
    const QString dump = dumpOf(withPassword.data.db());
    QVERIFY(dump.contains("Sjøfartsdirektoratet"));
    QCOMPARE(dump, dumpOf(m_current->data.db()));
}

void TestImport::oldReleaseComesThroughUpgrade_data() {
    // What the upgrade makes of every old job. "=" stands for the stored name, trimmed.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // exact, or "N lines"
    QTest::addColumn<QString>("counter");
    QTest::newRow("1") << 1 << "Klassebesiktigelse hovedmotor"
                       << "2 lines"
                       << "601";
    QTest::newRow("2") << 2 << "Slip eksosventiler"
                       << "2 lines"
                       << "601";
    QTest::newRow("3 stale link") << 3 << "="
                                  << ""
                                  << "601";
    QTest::newRow("4 bare LF") << 4 << "Skift luftfilter"
                               << "Nytt filterelement, se reservedelsliste."
                               << "601";
    QTest::newRow("5 leading blanks, fourth level") << 5 << "Kontroller filterhus for sprekker"
                                                    << ""
                                                    << "601";
    QTest::newRow("6 empty name skipped") << 6 << ""
                                          << "NULL"
                                          << "601";
    QTest::newRow("7 no such counter") << 7 << "Skift smøreolje HM1"
                                       << "3 lines"
                                       << "6021";
    QTest::newRow("8") << 8 << "="
                       << ""
                       << "6021";
    QTest::newRow("9 blank lines, wrong link") << 9 << "Skift smøreolje HM2"
                                               << "Som for HM1."
                                               << "6022";
    QTest::newRow("10 certificate") << 10 << "Sikkerhetsutstyrssertifikat"
                                    << "Fornyes hvert 5. år."
                                    << "0";
    QTest::newRow("11 certificate") << 11 << "="
                                    << ""
                                    << "0";
    QTest::newRow("12 deleted counter") << 12 << "Funksjonstest styremaskin"
                                        << "1 lines"
                                        << "0";
    QTest::newRow("13 NULL link") << 13 << "="
                                  << ""
                                  << "0";
    QTest::newRow("14 NULL name skipped") << 14 << "NULL"
                                          << "NULL"
                                          << "0";
}

void TestImport::oldReleaseComesThroughUpgrade() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, counter);
    const Imported& t = *m_old;
    const QVariant gotName = t.value("SELECT Jobbordre FROM Jobber WHERE ID = ?", {id});
    // "NULL" expects a SQL NULL, "=" the name stored before the upgrade with its outer whitespace
    // trimmed, and anything else the exact text.
    if (name == "NULL")
        QVERIFY(gotName.isNull());
    else if (name == "=")
        QCOMPARE(gotName.toString(), m_oldStoredNames.value(id).toString().trimmed());
    else
        QCOMPARE(gotName.toString(), name);
    // Whichever case applies, no name may hold a line break after the upgrade.
    QVERIFY(!gotName.toString().contains('\n'));

    const QVariant gotDescription = t.value("SELECT Jobbdescr FROM Jobber WHERE ID = ?", {id});
    if (description == "NULL") {
        QVERIFY(gotDescription.isNull());
    } else if (description.endsWith(" lines")) {
        const QStringList lines = gotDescription.toString().split('\n');
        QCOMPARE(lines.size(), description.section(' ', 0, 0).toInt());
        for (const QString& line : lines)
            QVERIFY(!line.trimmed().isEmpty());
    } else {
        QCOMPARE(gotDescription.toString(), description);
    }
    const QVariant gotCounter = t.value("SELECT HListGTID FROM Jobber WHERE ID = ?", {id});
    // The counter link must come back as text, for example '6021', not the integer 6021.
    QCOMPARE(gotCounter.typeId(), QMetaType::QString);
    QCOMPARE(gotCounter.toString(), counter);
}

void TestImport::oldReleaseCountersAndMarkers() {
    const Imported& t = *m_old;
    // Each counter row reads as Id=type:CompNr/Idag; only ids 1, 3 and 4 are expected.
    QCOMPARE(t.value("SELECT group_concat(Id || '=' || typeof(CompNr) || ':' || CompNr || '/' ||"
                     " Idag) FROM Gangtimer")
                 .toString(),
             QString("1=text:601/11800,3=text:6021/20400,4=text:6022/19950"));
    // valueOr(QString()) turns a failed lookup into an empty string, which then fails the
    // comparison.
    QCOMPARE(schema::columnType(t.data.db(), "Gangtimer", "CompNr").valueOr(QString()),
             QString("TEXT"));
    QCOMPARE(schema::columnType(t.data.db(), "Jobber", "HListGTID").valueOr(QString()),
             QString("TEXT"));
    QVERIFY(schema::hasColumn(t.data.db(), "Gangtimer", "SistEndret").valueOr(false));
    QVERIFY(schema::hasColumn(t.data.db(), "Meta", "UpdatedJbRHField").valueOr(false));
    // The old release's own Meta values stay: ID 1 and Versjon as the text '1.4'.
    QCOMPARE(t.value("SELECT quote(ID) || quote(Versjon) FROM Meta").toString(), QString("1'1.4'"));
    QCOMPARE(t.value("SELECT group_concat(ID) FROM (SELECT ID FROM Jobber WHERE GTimer = 1"
                     " AND AarMnd = 'Mnds' AND ForfDato IS NULL AND IntrvDato IS NULL"
                     " ORDER BY ID)")
                 .toString(),
             QString("2,3,4,7,8,9"));
    QCOMPARE(t.value("SELECT JobbID FROM Historikk WHERE ID = 5").toInt(), 15);
    QCOMPARE(t.value("SELECT quote(InfoHBleG) || quote(HvemGJ) || quote(GTUtfoert) FROM"
                     " Historikk WHERE ID = 6")
                 .toString(),
             QString("NULLNULLNULL"));
    // sqlite_sequence holds the highest id each AUTOINCREMENT table has given out: 15 for Jobber,
    // although commandLineTool counts 14 job rows in this fixture.
    QCOMPARE(t.value("SELECT seq FROM sqlite_sequence WHERE name = 'Jobber'").toInt(), 15);
    QCOMPARE(t.value("SELECT seq FROM sqlite_sequence WHERE name = 'Gangtimer'").toInt(), 4);

    // A second start migrates nothing again.
    const QString before = dumpOf(t.data.db());
    QVERIFY(TUpdateDBForm(m_old->data).Upgrade());
    // Equal dumps show that the second upgrade changed no row.
    QCOMPARE(dumpOf(t.data.db()), before);
}

void TestImport::startupImportsLegacyDatabase() {
    QTemporaryDir folder;
    const QString mdb = folder.filePath("Quorvel.mdb");
    QVERIFY(QFile::copy(fixture("current.mdb"), mdb));
    const QByteArray before = bytesOf(mdb);

    QList<qint64> done;
    qint64 total = 0;
    QString lastStep;
    // Records every done count, the latest total and the latest step text.
    const auto progress = [&](qint64 d, qint64 t, const QString& what) {
        done << d;
        total = t;
        lastStep = what;
        return true;
    };
    TDataForm data;
    StartupOutcome outcome;
    const Status status = openStartupDatabase(data, folder.path(), &outcome, progress);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QCOMPARE(outcome.source, StartupOutcome::Source::Imported);
    // The counts are summed: 24 components are the 7 HovedComp rows plus the 17 UnderComp rows.
    QVERIFY2(outcome.notice.contains("24 components, 22 jobs and 12 history rows"),
             qPrintable(outcome.notice));
    QVERIFY(outcome.notice.contains("Quorvel.mdb"));
    QVERIFY(data.isOpen());
    QCOMPARE(countOf(data.db(), "SELECT count(*) FROM Jobber"), 22);
    // 88 is the sum of the ten tables' rows in importsEveryRowAndId_data: 7+17+5+22+12+6+8+5+5+1.
    QCOMPARE(total, qint64(88));
    QVERIFY(!done.isEmpty());
    QCOMPARE(done.last(), total);
    // The done counts never go backwards, and the last one equals the total.
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    // Meta is the table whose step text comes last.
    QCOMPARE(lastStep, QString("Importing Quorvel.mdb (Meta)..."));
    QCOMPARE(bytesOf(mdb), before);
    QVERIFY(QFile::exists(folder.filePath("Quorvel.db")));

    // The next start opens the imported file and imports nothing again.
    data.LukkDatabaser();
    TDataForm again;
    StartupOutcome second;
    // A Quorvel.db now sits in the folder, so start-up opens it and reports Source::Existing.
    QVERIFY(openStartupDatabase(again, folder.path(), &second).ok());
    QCOMPARE(second.source, StartupOutcome::Source::Existing);
    QCOMPARE(bytesOf(mdb), before);
}

void TestImport::readOnlyProgramFolderIsTakenOver() {
    QTemporaryDir program;
    QTemporaryDir user;
    const QString mdb = program.filePath("Quorvel.mdb");
    QVERIFY(QFile::copy(fixture("current.mdb"), mdb));
    const QByteArray before = bytesOf(mdb);
    const QString userFolder = user.filePath("Quorvel");

    // With the program folder marked not writable, the data goes to the user folder, and the
    // program folder's .mdb becomes the import source.
    const DataFolder first = chooseDataFolder("", program.path(), false, userFolder);
    QCOMPARE(first.path, userFolder);
    QCOMPARE(first.legacySource, mdb);
    // The chosen folder must exist before start-up writes into it.
    QVERIFY(QDir().mkpath(first.path));
    TDataForm data;
    StartupOutcome outcome;
    // The source is passed on its own because the .mdb is not in the data folder.
    const Status status = openStartupDatabase(data, first.path, &outcome, {}, first.legacySource);
    QVERIFY2(status.ok(), qPrintable(status.message()));
    QCOMPARE(outcome.source, StartupOutcome::Source::Imported);
    const QString taken = QDir::toNativeSeparators(userFolder + "/Quorvel.db");
    QVERIFY2(outcome.notice.contains(taken), qPrintable(outcome.notice));
    // Only the .mdb remains in the program folder, so nothing was written there.
    QCOMPARE(filesIn(program.path()), QStringList{"Quorvel.mdb"});
    QCOMPARE(bytesOf(mdb), before);
    data.LukkDatabaser();

    // Later starts open the database taken over, and import nothing again.
    const DataFolder later = chooseDataFolder("", program.path(), false, userFolder);
    // Whatever legacySource holds, start-up finds the Quorvel.db it took over and reports
    // Existing.
    QCOMPARE(later.path, userFolder);
    TDataForm again;
    StartupOutcome second;
    QVERIFY(openStartupDatabase(again, later.path, &second, {}, later.legacySource).ok());
    QCOMPARE(second.source, StartupOutcome::Source::Existing);

    // A writable program folder stays the data folder, its own .mdb imported there.
    const DataFolder writable = chooseDataFolder("", program.path(), true, userFolder);
    QCOMPARE(writable.path, program.path());
    QCOMPARE(writable.legacySource, mdb);
}

void TestImport::refusesBadInput_data() {
    QTest::addColumn<QByteArray>("content"); // what the source file holds
    QTest::addColumn<QString>("special");    // "missing", "folder", "no permission"
    QTest::addColumn<QString>("expected");
    const QByteArray current = bytesOf(fixture("current.mdb"));
    // 49 pages of 4096 bytes make 200704, so the file must be longer than that for the cut below
    // to shorten it.
    QVERIFY(current.size() > 200704);
    QTest::newRow("not an Access database")
        << QByteArray("Vessel register, exported as text\n601;Main engine\n") << ""
        << "is not an Access database";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "is not an Access database";
    // 150000 is not a multiple of 4096, so the file ends partway through a page.
    QTest::newRow("cut in the middle of a page") << current.left(150000) << ""
                                                 << "is damaged";
    QTest::newRow("cut before a table's definition") << current.left(49 * 4096) << ""
                                                     << "table Meta cannot be read";
    QTest::newRow("cut among the data pages") << current.left(60 * 4096) << ""
                                              << "but only 0 can be read";
    // Renaming Meta in the table catalogue gives a real file without that table.
    QByteArray noMeta = current;
    // The name in two-byte characters, low byte first; exactly one match makes the change below
    // unambiguous.
    const QByteArray meta("M\0e\0t\0a\0", 8);
    QCOMPARE(noMeta.count(meta), 1);
    // Changing the first byte renames the table to Xeta.
    noMeta[noMeta.indexOf(meta)] = 'X';
    QTest::newRow("lacks Meta") << noMeta << ""
                                << "lacks the table(s) Meta";
    // Page 66 holds the middle of the 4,554-character memo of history row 8.
    QByteArray memoPageLost = current;
    // The page must carry this tag at offset 4 before it is zeroed, so the test fails if the
    // fixture's pages move.
    QCOMPARE(memoPageLost.mid(66 * 4096 + 4, 4), QByteArray("LVAL"));
    memoPageLost.replace(66 * 4096, 4096, QByteArray(4096, '\0'));
    QTest::newRow("a page of a long memo lost")
        << memoPageLost << ""
        << "a memo in row 8 of table Historikk cannot be read";
    // Storage place 2 given the AutoNumber of place 1 (its row's first fixed column).
    QByteArray autoNumberTwice = current;
    const qsizetype place2Id = 303017 + 2;
    // The check makes sure the offset still lands on place 2's id before that id is overwritten.
    QCOMPARE(autoNumberTwice.mid(place2Id, 4), QByteArray("\x02\0\0\0", 4));
    autoNumberTwice[place2Id] = '\x01';
    QTest::newRow("an AutoNumber value twice")
        << autoNumberTwice << ""
        << "the AutoNumber column ID of table LagerPlasser holds the value 1 in more than one row";
    QTest::newRow("missing") << QByteArray() << "missing"
                             << "does not exist";
    QTest::newRow("a folder, not a file") << QByteArray() << "folder"
                                          << "cannot be read";
    QTest::newRow("no permission") << current << "no permission"
                                   << "cannot be read";
}

void TestImport::refusesBadInput() {
    QFETCH(QByteArray, content);
    QFETCH(QString, special);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString source = folder.filePath("Quorvel.mdb");
    // "folder" puts a directory under the file's name, "missing" writes nothing, and every other
    // case writes the content, even when it is empty.
    if (special == "folder")
        QVERIFY(QDir(folder.path()).mkdir("Quorvel.mdb"));
    else if (special != "missing")
        QVERIFY(writeFile(source, content));
    if (special == "no permission") {
        // Empty permissions leave even the owner unable to read the file.
        QVERIFY(QFile::setPermissions(source, QFileDevice::Permissions()));
        if (QFile probe(source); probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without permission (root)");
    }
    // Taken after setup, so any file the import leaves behind, scratch files included, shows up as
    // a difference.
    const QStringList filesBefore = filesIn(folder.path());

    const QString target = folder.filePath("Quorvel.db");
    const Status status = importLegacyDatabase(source, target);
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains(expected), qPrintable(status.message()));
    // The message must also name the source path.
    QVERIFY2(status.message().contains(source), qPrintable(status.message()));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(filesIn(folder.path()), filesBefore);
    // Permissions are restored so the bytes can be read back below.
    if (special == "no permission")
        QVERIFY(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Only sources that the test wrote are compared; "missing" and "folder" have no content.
    if (special.isEmpty() || special == "no permission")
        QCOMPARE(bytesOf(source), content);

    // Start-up reports the same and leaves no Quorvel.db behind either.
    if (special.isEmpty()) {
        TDataForm data;
        StartupOutcome outcome;
        // Start-up finds Quorvel.mdb in the folder by itself and must fail with the same message.
        const Status startup = openStartupDatabase(data, folder.path(), &outcome);
        QVERIFY(!startup.ok());
        QVERIFY2(startup.message().contains(expected), qPrintable(startup.message()));
        QCOMPARE(filesIn(folder.path()), filesBefore);
        QCOMPARE(bytesOf(source), content);
    }
}

void TestImport::refusesExistingTarget() {
    QTemporaryDir folder;
    const QString target = folder.filePath("Quorvel.db");
    // A file already at the target, whatever it holds, must stay as it is.
    QVERIFY(writeFile(target, "someone's database"));
    const Status status = importLegacyDatabase(fixture("current.mdb"), target);
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains("already exists"), qPrintable(status.message()));
    QCOMPARE(bytesOf(target), QByteArray("someone's database"));
    // No other file appears beside it, such as a partly written one.
    QCOMPARE(filesIn(folder.path()), QStringList{"Quorvel.db"});
}

void TestImport::exceptionLeavesNoDatabase() {
    QTemporaryDir folder;
    const QString source = folder.filePath("Quorvel.mdb");
    QVERIFY(QFile::copy(fixture("current.mdb"), source));
    const QString target = folder.filePath("Quorvel.db");
    // Thrown once the jobs are written, halfway through the copy.
    const auto throwAfterJobs = [](qint64, qint64, const QString& table) {
        // The third argument names the table being copied; throwing at Jobber stops the import
        // partway through.
        if (table == "Jobber")
            throw std::runtime_error("stopped");
        return true;
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             importLegacyDatabase(source, target, nullptr, throwAfterJobs));
    // After the exception, only the source remains: no target and no scratch file.
    QCOMPARE(filesIn(folder.path()), QStringList{"Quorvel.mdb"});
}

void TestImport::failedUpgradeLeavesNoTarget() {
    QTemporaryDir folder;
    const QString source = folder.filePath("Quorvel.mdb");
    QVERIFY(QFile::copy(fixture("old-release.mdb"), source));
    const QString target = folder.filePath("Quorvel.db");
    // The upgrade writes to the imported file, then fails (a full disk, say).
    const auto failingUpgrade = [](const QString& imported) {
        TDataForm data;
        if (Status status = data.open(imported); !status)
            return status;
        if (Status status = sql::run(data.db(), "CREATE TABLE Half (x)"); !status)
            return status;
        return Status::failure("disk full");
    };
    const Status failed = importLegacyDatabase(source, target, nullptr, {}, failingUpgrade);
    QVERIFY(!failed.ok());
    QVERIFY2(failed.message().contains("disk full"), qPrintable(failed.message()));
    // The partly upgraded file is gone, and the target never appeared.
    QCOMPARE(filesIn(folder.path()), QStringList{"Quorvel.mdb"});

    // A retry is not refused, and what it finished is what takes the target's name.
    QString finished;
    const Status retried =
        importLegacyDatabase(source, target, nullptr, {}, [&](const QString& imported) {
            // Records the path the upgrade worked on, so it can be compared with the target.
            finished = imported;
            TDataForm data;
            if (Status status = data.open(imported); !status)
                return status;
            return sql::run(data.db(), "CREATE TABLE Upgraded (x)");
        });
    QVERIFY2(retried.ok(), qPrintable(retried.message()));
    QVERIFY(finished != target);
    // Exactly these two files remain, so the upgraded work file is not left beside the target.
    QCOMPARE(filesIn(folder.path()), (QStringList{"Quorvel.db", "Quorvel.mdb"}));
    TDataForm data;
    QVERIFY(data.open(target).ok());
    // The Upgraded table shows that the target is the file the upgrade wrote.
    QVERIFY(schema::hasColumn(data.db(), "Upgraded", "x").valueOr(false));
}

void TestImport::commandLineTool() {
    QTemporaryDir folder;
    const QString source = folder.filePath("old.mdb");
    QVERIFY(QFile::copy(fixture("old-release.mdb"), source));
    const QString target = folder.filePath("ship.db");
    // Runs the tool, waits up to a minute, and returns its exit code, or -1 if it did not exit
    // normally.
    const auto run = [](const QStringList& args, QString* out, QString* err) {
        QProcess tool;
        tool.start(QUORVEL_IMPORT_TOOL, args);
        tool.waitForFinished(60000);
        *out = QString::fromUtf8(tool.readAllStandardOutput());
        *err = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    };
    QString out;
    QString err;
    // Exit code 0 on success; the printed table of counts lists 14 jobs and 53 rows in total.
    QCOMPARE(run({source, target}, &out, &err), 0);
    // The + allows any run of spaces between a table name and its count.
    QVERIFY2(QRegularExpression("Jobber +14\\n").match(out).hasMatch(), qPrintable(out));
    QVERIFY2(QRegularExpression("Total +53\\n").match(out).hasMatch(), qPrintable(out));
    {
        // The file is complete: the upgrade has run on it.
        TDataForm data;
        QVERIFY(data.open(target).ok());
        QVERIFY(schema::hasColumn(data.db(), "Meta", "UpdatedJbRHField").valueOr(false));
        // Job 9's counter link comes out as the text 6022, the same as after the in-process
        // upgrade.
        QCOMPARE(scalarOf(data.db(), "SELECT HListGTID FROM Jobber WHERE ID = 9").toString(),
                 QString("6022"));
    }
    const QByteArray imported = bytesOf(target);
    // A second run onto the existing target exits with 2 and leaves the target's bytes as they
    // were.
    QCOMPARE(run({source, target}, &out, &err), 2);
    QVERIFY2(err.contains("already exists"), qPrintable(err));
    QCOMPARE(bytesOf(target), imported);

    // A missing source gives exit code 3, and the message quotes the path.
    QCOMPARE(run({folder.filePath("none.mdb"), folder.filePath("x.db")}, &out, &err), 3);
    QVERIFY2(err.contains("none.mdb\" does not exist"), qPrintable(err));
    // A single argument is a usage error and exits with 2.
    QCOMPARE(run({source}, &out, &err), 2);
    QVERIFY(err.contains("Usage: quorvel-import SOURCE.mdb TARGET.db"));
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
