/*
 * Most tests open a fresh TestDatabase, act through the program's own calls and read the outcome
 * back with plain SQL through t.value. The calls covered are opening and creating a register, the
 * sql helpers returning Status or Result, transactions, the data version, date texts, counter
 * lookup and the upgrade of older layouts. Most reads use valueOr with a fallback that makes the
 * check fail, so a failed read is never taken for the expected answer. Tests that change
 * process-wide state (the default locale, the date format or the application name) set it back
 * themselves. Each data-driven slot gets its rows from the matching _data function, which QTest
 * runs first.
 */
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/CaseFold.h"
#include "data/DataFolder.h"
#include "data/DataVersion.h"
#include "data/Dates.h"
#include "data/Journal.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TUpdateDBForm.h"
#include "runhours/TRunningHourFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <stdexcept>
#include <type_traits>

class TestData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void newDatabaseHasWholeSchema();
    void openRefusesWhatIsNotOurs_data();
    void openRefusesWhatIsNotOurs();
    void failedReadsCarryTheirReason();
    void inTransactionCommitsOrRollsBack();
    void inTransactionRefusesWhenBeginFails();
    void forEachTextRowKeepsTextsAndNulls();
    void forEachTextRowBindsParameters();
    void dataVersionTellsChanges();
    void dateFormatFollowsLocaleWithFourDigitYears_data();
    void dateFormatFollowsLocaleWithFourDigitYears();
    void datesAreStrict_data();
    void datesAreStrict();
    void twoDigitYearsAreNearestToToday_data();
    void twoDigitYearsAreNearestToToday();
    void dayEndBoundsEveryStoredTextOfTheDay();
    void findCounterNr_data();
    void findCounterNr();
    void upgradeOldLayout();
    void upgradeLeavesCurrentDatabaseUntouched();
    void relinkRefusesWithoutCounters();
    void splitJobName_data();
    void splitJobName();
    void programFolder_data();
    void programFolder();
    void userDataFolderIsTheProgramsWhateverTheToolsName();
    void readOnlyOpenRefusesWrites();
};

void TestData::newDatabaseHasWholeSchema() {
    TestDatabase t;
    // valueOr({"failed"}) turns a failed check into a non-empty list, so a schema query that
    // cannot run is not read as "nothing missing".
    QVERIFY(schema::missingTables(t.db()).valueOr({"failed"}).isEmpty());
    QVERIFY(schema::hasColumn(t.db(), "Meta", "UpdatedJbRHField").valueOr(false));
    QVERIFY(schema::hasColumn(t.db(), "Jobber", "Jobbdescr").valueOr(false));
    QCOMPARE(schema::columnType(t.db(), "Gangtimer", "CompNr").valueOr(QString()), QString("TEXT"));
    // A new database is made in WAL journal mode with full syncing.
    QCOMPARE(t.value("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(t.value("PRAGMA synchronous").toInt(), 2); // FULL
    // A floor rather than an exact count, so adding indexes does not break the test.
    QVERIFY(t.value("SELECT count(*) FROM sqlite_master WHERE type='index'").toInt() >= 15);
}

// A row with an empty dropTable writes its content bytes as the whole file. Otherwise the row
// creates a full database and drops the named table. Either way the open must fail with a message
// holding the expected words.
void TestData::openRefusesWhatIsNotOurs_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("dropTable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not a database") << QByteArray("plain text, not a database at all") << QString()
                                    << "cannot be read as a database";
    QTest::newRow("table missing") << QByteArray() << "Meta"
                                   << "lacks the table(s) Meta";
}

void TestData::openRefusesWhatIsNotOurs() {
    QFETCH(QByteArray, content);
    QFETCH(QString, dropTable);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("Quorvel.db");
    if (dropTable.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        // After the table is dropped, the file is switched to rollback journal mode before
        // closing. This leaves everything in the one file with no -wal beside it, and gives it a
        // header that any switch back to wal by the open would alter in the bytes compared below.
        TDataForm maker;
        QVERIFY(maker.create(path).ok());
        QVERIFY(RunStatement(maker, "DROP TABLE " + dropTable));
        QVERIFY(RunStatement(maker, "PRAGMA journal_mode=DELETE"));
        maker.LukkDatabaser();
    }
    // The bytes are read before the open and compared after it. A refusal must leave the file
    // exactly as it was, with no schema or journal setting written into it.
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    TDataForm data;
    const Status status = data.open(path);
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains(expected), qPrintable(status.message()));
    // The message names the file, and the refused open leaves nothing open behind it.
    QVERIFY(status.message().contains(path));
    QVERIFY(!data.isOpen());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

// A count or yes/no read has no test of its own, so `if (exists)` cannot stand for the
// answer; other reads keep theirs.
static_assert(!std::is_constructible_v<bool, Result<bool>>);
static_assert(!std::is_constructible_v<bool, Result<int>>);
static_assert(!std::is_constructible_v<bool, Result<QVariant>>);
static_assert(std::is_constructible_v<bool, Result<QString>>);

// A read that fails is never an empty answer: an existence check decided on it would take
// a failure for "none".
void TestData::failedReadsCarryTheirReason() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    const QString failing = "SELECT count(*) FROM HovedComp WHERE NoSuchColumn = 1";
    // The failing query names an unknown column. count, exists and scalar must all report failure
    // rather than give 0, false or an empty value, and the count's message must carry the column
    // name.
    const Result<int> count = sql::count(t.db(), failing);
    QVERIFY(!count.ok());
    QVERIFY2(count.message().contains("NoSuchColumn"), qPrintable(count.message()));
    QVERIFY(!sql::exists(t.db(), failing).ok());
    QVERIFY(!sql::scalar(t.db(), failing).ok());

    // WHERE 0 gives no row. That is a successful read whose value is an invalid QVariant, the
    // empty answer a failure must never be mistaken for.
    const Result<QVariant> none = sql::scalar(t.db(), "SELECT Navnet FROM HovedComp WHERE 0");
    QVERIFY(none.ok());
    QVERIFY(!none->isValid());
    // valueOr(false) means only a read that succeeds and answers yes can pass.
    QCOMPARE(sql::exists(t.db(), "SELECT count(*) FROM HovedComp").valueOr(false), true);
}

void TestData::inTransactionCommitsOrRollsBack() {
    TestDatabase t;
    const auto insert = [&t](int number) {
        return sql::run(t.db(), "INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, 'x')", {number});
    };
    // The first insert succeeds and then the body returns a failure. Its message comes back
    // unchanged, and the rollback leaves no row.
    const Status failed = sql::inTransaction(t.db(), [&] {
        if (Status status = insert(1); !status)
            return status;
        return Status::failure("second step failed");
    });
    QCOMPARE(failed.message(), QString("second step failed"));
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 0);

    // An exception thrown after an insert passes through inTransaction to the caller, and the
    // insert is still undone.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sql::inTransaction(t.db(), [&]() -> Status {
                                                     insert(2).swallow();
                                                     throw std::runtime_error("thrown halfway");
                                                 }).swallow());
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 0);

    // A body that succeeds is committed: of the three inserts tried, only 3 is left.
    QVERIFY(sql::inTransaction(t.db(), [&] { return insert(3); }).ok());
    QCOMPARE(t.value("SELECT group_concat(CompNr) FROM HovedComp").toString(), QString("3"));
}

void TestData::inTransactionRefusesWhenBeginFails() {
    TestDatabase t;
    // A transaction already open makes the second BEGIN fail.
    QVERIFY(t.db().transaction());
    // ran shows the body is never called when BEGIN fails, so it cannot write outside a
    // transaction.
    bool ran = false;
    const Status refused = sql::inTransaction(t.db(), [&] {
        ran = true;
        return Status::success();
    });
    QVERIFY(!refused.ok());
    QVERIFY(!refused.message().isEmpty());
    QVERIFY(!ran);
    // Ends the transaction the test opened itself.
    QVERIFY(t.db().rollback());
}

void TestData::forEachTextRowKeepsTextsAndNulls() {
    TestDatabase t;
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"},
             {"601", "601.1", "Kjøle- og fryseanlegg"});
    // The second row holds an empty text and a NULL. With 2 as the column count, the callback gets
    // two values per row: the empty text as an empty but non-null QString, the NULL as a null
    // QString. The row comparison alone treats these two as equal, hence the isNull checks after
    // it.
    t.insert("UnderComp", {"CompNr", "UnderKompNr", "Teksten"}, {"601", "", QVariant()});
    QList<QStringList> rows;
    const Status status =
        sql::forEachTextRow(t.db(), "SELECT UnderKompNr, Teksten FROM UnderComp ORDER BY rowid", 2,
                            [&rows](const QString* values) {
                                rows.append({values[0], values[1]});
                            });
    QVERIFY(status.ok());
    QCOMPARE(rows, (QList<QStringList>{{"601.1", "Kjøle- og fryseanlegg"}, {"", QString()}}));
    QVERIFY(!rows[1][0].isNull());
    QVERIFY(rows[1][1].isNull());
    // A statement that cannot be prepared gives a failed Status.
    QVERIFY(
        !sql::forEachTextRow(t.db(), "SELECT nope FROM UnderComp", 1, [](const QString*) {}).ok());
}

// Caches of what was read are kept while this version stays; each kind of change must
// move it.
void TestData::dataVersionTellsChanges() {
    TestDatabase t;
    const QString path = t.db().databaseName();
    const std::optional<sql::DataVersion> first = sql::dataVersion(t.db());
    QVERIFY(first);
    // A read between two versions must leave them equal; a write by this connection must move it.
    t.value("SELECT count(*) FROM Gangtimer");
    QCOMPARE(sql::dataVersion(t.db()), first); // reading changes nothing

    t.insert("Gangtimer", {"CompNr", "Idag"}, {"601", 10});
    const std::optional<sql::DataVersion> written = sql::dataVersion(t.db());
    QVERIFY(written && *written != *first);

    {
        // A second connection to the same file acts as another running copy of the program. The
        // block ends its handle before removeDatabase drops the connection by name.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other writer");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        // Another running copy compares names as this one does and journals its writes too.
        QVERIFY(registerFoldCase(other));
        QVERIFY(journal::attach(other));
        QVERIFY(QSqlQuery(other).exec("UPDATE Gangtimer SET Idag = 20"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other writer");
    t.value("SELECT count(*) FROM Gangtimer"); // another's change shows once this one reads
    const std::optional<sql::DataVersion> otherWrote = sql::dataVersion(t.db());
    QVERIFY(otherWrote && *otherWrote != *written);

    // Another register put in its place, as a restore does, and opened again.
    TestDatabase replacement;
    const QString replacementPath = replacement.db().databaseName();
    // Both connections are closed so the files can be removed and renamed; a closed connection has
    // no version.
    replacement.data().LukkDatabaser();
    t.data().LukkDatabaser();
    QVERIFY(sql::dataVersion(t.db()) == std::nullopt);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(replacementPath, path));
    QVERIFY(t.data().open(path));
    const std::optional<sql::DataVersion> restored = sql::dataVersion(t.db());
    // The file opened again at the same path is another database, so its version must differ from
    // the last one read.
    QVERIFY(restored && *restored != *otherWrote);
}

// Parameters bind by position and keep their types: 41 gives "integer" and 2.5 gives "real".
// QVariant() and the null QString() both bind as NULL ("1" for IS NULL). Every value comes back as
// text.
void TestData::forEachTextRowBindsParameters() {
    TestDatabase t;
    QStringList values;
    const Status status = sql::forEachTextRow(
        t.db(), "SELECT ?, typeof(?), ? IS NULL, ? IS NULL, typeof(?)",
        {QString("Kjøle"), 41, QVariant(), QString(), 2.5}, 5, [&values](const QString* row) {
            for (int column = 0; column < 5; ++column)
                values << row[column];
        });
    QVERIFY(status.ok());
    QCOMPARE(values, (QStringList{"Kjøle", "integer", "1", "1", "real"}));
    // Too few or too many values is a failure, not a silent NULL or a dropped value.
    for (const QVariantList& params : {QVariantList{}, QVariantList{1, 2}})
        QVERIFY(!sql::forEachTextRow(t.db(), "SELECT ?", params, 1, [](const QString*) {}).ok());
}

// Rows give a default locale, a format setting and the expected text of 21 April 2027. An empty
// setting follows the locale, with four-digit years in every row. The C locale gives
// day.month.year, and a set format wins over the locale.
void TestData::dateFormatFollowsLocaleWithFourDigitYears_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << ""
                        << "4/21/2027";
    QTest::newRow("Norway") << QLocale(QLocale::NorwegianBokmal, QLocale::Norway) << ""
                            << "21.04.2027";
    QTest::newRow("no locale") << QLocale::c() << ""
                               << "21.04.2027";
    QTest::newRow("setting wins") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << "yyyy-MM-dd"
                                  << "2027-04-21";
}

void TestData::dateFormatFollowsLocaleWithFourDigitYears() {
    QFETCH(QLocale, locale);
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    // A default-constructed QLocale copies the current default, so it can be put back.
    const QLocale pinned;
    QLocale::setDefault(locale);
    dates::setFormat(setting);
    const QString text = dates::toText(QDate(2027, 4, 21));
    const QDate back = dates::fromText(text);
    // Locale and format are reset before the comparisons, since a failing QCOMPARE returns at once
    // and later tests read dates in dd.MM.yyyy.
    QLocale::setDefault(pinned);
    dates::setFormat(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(text, shown);
    QCOMPARE(back, QDate(2027, 4, 21));
}

// Blanks around a date are allowed. A day that does not exist, text after the date, another field
// order or an empty text each give an invalid QDate.
void TestData::datesAreStrict_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("plain") << "01.04.2010" << QDate(2010, 4, 1);
    QTest::newRow("blanks around") << " 29.02.2024 " << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "29.02.2023" << QDate();
    QTest::newRow("trailing text") << "01.04.2010x" << QDate();
    QTest::newRow("wrong order") << "2010-04-01" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestData::datesAreStrict() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(dates::fromText(text), expected);
    // Each valid date must also survive a round trip through toText.
    if (expected.isValid())
        QCOMPARE(dates::fromText(dates::toText(expected)), expected);
}

// Today is pinned to 15.03.2026: two digits read as 1977 up to 2076.
void TestData::twoDigitYearsAreNearestToToday_data() {
    // Two-digit years go to the century that puts them nearest to the pinned today in 2026. "76"
    // is 50 years ahead and reads as 2076; "77" is 49 back and reads as 1977. In a yy format, four
    // typed digits are taken as they stand, three are refused, and trailing text still fails.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("this year") << "dd.MM.yy"
                               << "01.12.26" << QDate(2026, 12, 1);
    QTest::newRow("50 years ahead") << "dd.MM.yy"
                                    << "31.12.76" << QDate(2076, 12, 31);
    QTest::newRow("49 years back") << "dd.MM.yy"
                                   << "01.01.77" << QDate(1977, 1, 1);
    QTest::newRow("leap day of 2000") << "dd.MM.yy"
                                      << "29.02.00" << QDate(2000, 2, 29);
    QTest::newRow("no leap day in 2001") << "dd.MM.yy"
                                         << "29.02.01" << QDate();
    QTest::newRow("four digits typed") << "dd.MM.yy"
                                       << "01.12.2026" << QDate(2026, 12, 1);
    QTest::newRow("four digits, another century") << "dd.MM.yy"
                                                  << "01.12.1926" << QDate(1926, 12, 1);
    QTest::newRow("short fields") << "d/M/yy"
                                  << "5/3/27" << QDate(2027, 3, 5);
    QTest::newRow("year first") << "yy-MM-dd"
                                << "27-03-05" << QDate(2027, 3, 5);
    QTest::newRow("still strict") << "dd.MM.yy"
                                  << "01.12.26x" << QDate();
    QTest::newRow("three digits") << "dd.MM.yy"
                                  << "01.12.026" << QDate();
}

void TestData::twoDigitYearsAreNearestToToday() {
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    dates::setFormat(format);
    const QDate read = dates::fromText(text);
    // The round-trip date is read while the row's format is still set.
    const QDate back = dates::fromText(dates::toText(expected));
    dates::setFormat(QStringLiteral("dd.MM.yyyy"));
    // Outside 1977 to 2076, two shown digits name another year: 1926 shown as "26" would read back
    // as 2026. So the round trip is checked only inside that span.
    QCOMPARE(read, expected);
    // What is shown reads back as the same day, within the years two digits name.
    if (expected.year() >= 1977 && expected.year() <= 2076)
        QCOMPARE(back, expected);
}

// "Before the day's end" keeps every stored text of the day and nothing of the next,
// also on the last day that can be stored.
void TestData::dayEndBoundsEveryStoredTextOfTheDay() {
    TestDatabase t;
    const QStringList stored = {"2026-03-14", "2026-03-15", "2026-03-15 23:59:59",
                                "2026-03-16", "9999-12-31", "9999-12-31 08:00:00"};
    // Counts how many stored texts fall below isoDayEnd(day) under SQLite's text comparison. For
    // 15.03.2026 these are "2026-03-14", "2026-03-15" and "2026-03-15 23:59:59", so 3. For
    // 31.12.9999 all 6 do, time of day included.
    const auto countBefore = [&](const QDate& day) {
        int count = 0;
        for (const QString& text : stored)
            count += t.value("SELECT ? < ?", {text, dates::isoDayEnd(day)}).toInt();
        return count;
    };
    QCOMPARE(countBefore(QDate(2026, 3, 15)), 3);
    QCOMPARE(countBefore(QDate(9999, 12, 31)), 6);
    // An invalid date gives an empty bound.
    QVERIFY(dates::isoDayEnd(QDate()).isEmpty());
}

// Counters 12 and 12.3 exist. A number finds the counter of itself or of its nearest ancestor, by
// whole dot-separated parts. "12.3.1" gives 12.3; "12.31" gives 12, since 12.3 is not one of its
// parts; "12." gives 12. A number with no counter on its path gives "0".
void TestData::findCounterNr_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own counter") << "12.3"
                                 << "12.3";
    QTest::newRow("parent's counter") << "12.3.1"
                                      << "12.3";
    QTest::newRow("main counter") << "12.4"
                                  << "12";
    QTest::newRow("main itself") << "12"
                                 << "12";
    QTest::newRow("none") << "13"
                          << "0";
    QTest::newRow("not on the path") << "12.31"
                                     << "12";
    QTest::newRow("trailing dot") << "12."
                                  << "12";
}

void TestData::findCounterNr() {
    QFETCH(QString, number);
    QFETCH(QString, expected);
    TestDatabase t;
    t.insert("Gangtimer", {"CompNr", "Idag"}, {"12", 100});
    t.insert("Gangtimer", {"CompNr", "Idag"}, {"12.3", 200});
    // The per-call lookup and the lookup built from one snapshot of the counters must give the
    // same answer for each row.
    QCOMPARE(TRunningHourFinder(t.db()).FindCounterNr(number).valueOr("failed"), expected);
    QCOMPARE(TRunningHourFinder::snapshotLookup(t.db()).valueOr({})(number), expected);
}

namespace {

// The layout of an older release: whole-number counter links, no job description, no
// change date, no relink marker.
void makeOldLayout(TestDatabase& t) {
    // Replaces three current tables with older ones. Gangtimer.CompNr and Jobber.HListGTID are
    // INTEGER, Jobber has no Jobbdescr, and Meta lacks UpdatedJbRHField. ix_old_jobs is an extra
    // index the upgrade must keep.
    for (const char* statement :
         {"DROP TABLE Jobber", "DROP TABLE Gangtimer", "DROP TABLE Meta",
          "CREATE TABLE Jobber (ID INTEGER PRIMARY KEY AUTOINCREMENT, UNDERCOMPN TEXT,"
          " CompNr TEXT, HListGTID INTEGER, IsDateJob INTEGER, JobbType TEXT, Jobbordre TEXT,"
          " Department TEXT, ForfDato TEXT, IntrvDato INTEGER, AarMnd TEXT,"
          " GangTForfall INTEGER, IntrvGangTimer INTEGER, GTimer INTEGER, Myndighet TEXT,"
          " SUtstDato TEXT, Extra TEXT)",
          "CREATE INDEX ix_old_jobs ON Jobber (UNDERCOMPN)",
          "CREATE TABLE Gangtimer (Id INTEGER PRIMARY KEY AUTOINCREMENT, CompNr INTEGER,"
          " Idag INTEGER)",
          "CREATE TABLE Meta (Something INTEGER)"}) {
        // The statement text itself is the failure message.
        QVERIFY2(RunStatement(t.data(), statement), statement);
    }
}

} // namespace

void TestData::upgradeOldLayout() {
    TestDatabase t;
    makeOldLayout(t);
    // Counter 601 is stored as an integer with id 7; both must survive the type change.
    t.insert("Gangtimer", {"Id", "CompNr", "Idag"}, {7, 601, 1500});
    // Job 10 holds a name line, a CRLF-separated description with blanks, and a value in Extra.
    // Its HListGTID of 0 is to be relinked.
    t.insert("Jobber", {"ID", "UNDERCOMPN", "HListGTID", "Jobbordre", "Extra"},
             {10, "601.2.1", 0, "Change oil\r\n  Use 15W-40  \r\nCheck filter", "kept"});
    // Job 20 is under 700.1, where no counter exists, so its link is to become "0".
    t.insert("Jobber", {"ID", "UNDERCOMPN", "HListGTID", "Jobbordre"},
             {20, "700.1", 5, "  Inspect"});
    t.insert("Jobber", {"ID", "UNDERCOMPN", "HListGTID", "Jobbordre"}, {30, "601", 0, QVariant()});
    // Job 30 is added and deleted, so the id counter stands at 30 while 20 is the highest id kept.
    QVERIFY(RunStatement(t.data(), "DELETE FROM Jobber WHERE ID = 30"));

    // Upgrade is called twice, to show that its migrations run only once.
    auto upgrade = [&t] { QVERIFY(TUpdateDBForm(t.data()).Upgrade()); };
    upgrade();

    QCOMPARE(schema::columnType(t.db(), "Gangtimer", "CompNr").valueOr(QString()), QString("TEXT"));
    QCOMPARE(schema::columnType(t.db(), "Jobber", "HListGTID").valueOr(QString()), QString("TEXT"));
    QVERIFY(schema::hasColumn(t.db(), "Gangtimer", "SistEndret").valueOr(false));
    QVERIFY(schema::hasColumn(t.db(), "Meta", "UpdatedJbRHField").valueOr(false));
    // The integer 601 became the text "601", and the id 7 was kept.
    QCOMPARE(
        t.value("SELECT typeof(CompNr) || ':' || CompNr || ':' || Id FROM Gangtimer").toString(),
        QString("text:601:7"));
    // The first line becomes the trimmed name. The rest becomes the description, with CRLF turned
    // into LF and the blanks at its start dropped while those before the break are kept.
    QCOMPARE(t.value("SELECT Jobbordre FROM Jobber WHERE ID = 10").toString(),
             QString("Change oil"));
    QCOMPARE(t.value("SELECT Jobbdescr FROM Jobber WHERE ID = 10").toString(),
             QString("Use 15W-40  \nCheck filter"));
    QCOMPARE(t.value("SELECT Extra FROM Jobber WHERE ID = 10").toString(), QString("kept"));
    QCOMPARE(t.value("SELECT Jobbordre FROM Jobber WHERE ID = 20").toString(), QString("Inspect"));
    QCOMPARE(t.value("SELECT Jobbdescr FROM Jobber WHERE ID = 20").toString(), QString(""));
    // Job 10 (601.2.1) links to 601, the only counter on its path. Job 20's old 5 has no counter
    // and becomes "0".
    QCOMPARE(t.value("SELECT HListGTID FROM Jobber WHERE ID = 10").toString(), QString("601"));
    QCOMPARE(t.value("SELECT HListGTID FROM Jobber WHERE ID = 20").toString(), QString("0"));
    // The extra index from the older layout survives the upgrade.
    QCOMPARE(t.value("SELECT count(*) FROM sqlite_master WHERE name = 'ix_old_jobs'").toInt(), 1);

    // The migrations ran once: a second start leaves edited data alone, and a deleted
    // id is never handed out again.
    QVERIFY(RunStatement(t.data(),
                         "UPDATE Jobber SET Jobbordre = 'a\nb', HListGTID = 'x' WHERE ID = 10"));
    upgrade();
    QCOMPARE(t.value("SELECT Jobbordre || '|' || HListGTID FROM Jobber WHERE ID = 10").toString(),
             QString("a\nb|x"));
    // The new job gets 31, not 21: the counter left by the deleted job 30 survived the table
    // rebuild.
    t.insert("Jobber", {"UNDERCOMPN"}, {"601"});
    QCOMPARE(t.value("SELECT max(ID) FROM Jobber").toInt(), 31);
}

void TestData::upgradeLeavesCurrentDatabaseUntouched() {
    TestDatabase t;
    t.insert("Gangtimer", {"CompNr", "Idag"}, {"601", 10});
    // "stale" stays because a current database already carries UpdatedJbRHField, the column whose
    // absence lets the relink run.
    t.insert("Jobber", {"UNDERCOMPN", "HListGTID", "Jobbordre"}, {"601.1", "stale", "a\nb"});
    // The stored CREATE texts of all tables and indexes, compared again after the upgrade.
    const QString schemaBefore =
        t.value("SELECT group_concat(sql, ';') FROM sqlite_master").toString();
    QVERIFY(TUpdateDBForm(t.data()).Upgrade());
    QCOMPARE(t.value("SELECT group_concat(sql, ';') FROM sqlite_master").toString(), schemaBefore);
    QCOMPARE(t.value("SELECT Jobbordre || '|' || HListGTID FROM Jobber").toString(),
             QString("a\nb|stale"));
}

// Counters that cannot be read are not "no counters": linking every job to "0" and marking
// the relinking done would lose every link for good.
void TestData::relinkRefusesWithoutCounters() {
    TestDatabase t;
    makeOldLayout(t);
    t.insert("Jobber", {"ID", "UNDERCOMPN", "HListGTID"}, {10, "601.2", 601});
    // Without Gangtimer the counters cannot be read.
    QVERIFY(RunStatement(t.data(), "DROP TABLE Gangtimer"));
    TUpdateDBForm(t.data()).RelinkJobCounters();
    QCOMPARE(t.value("SELECT HListGTID FROM Jobber WHERE ID = 10").toString(), QString("601"));
    // The marker column must not be added. valueOr(true) makes a failed check fail the test.
    QCOMPARE(schema::hasColumn(t.db(), "Meta", "UpdatedJbRHField").valueOr(true), false);
}

// The first line, trimmed, becomes the name. CR, LF and CRLF all count as a break, and the
// description's breaks come out as LF, so "A\rB" gives "A\nB". A break with nothing after it
// leaves an empty description.
void TestData::splitJobName_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("one line, blanks") << "  Inspect  "
                                      << "Inspect"
                                      << "";
    QTest::newRow("CR LF") << "Name\r\nDesc"
                           << "Name"
                           << "Desc";
    QTest::newRow("bare LF and CR") << "Name\nA\rB"
                                    << "Name"
                                    << "A\nB";
    QTest::newRow("trailing break") << "Name\r\n"
                                    << "Name"
                                    << "";
}

void TestData::splitJobName() {
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QString gotName;
    QString gotDescription;
    // Both results come back through the pointers.
    TUpdateDBForm::splitJobName(stored, &gotName, &gotDescription);
    QCOMPARE(gotName, name);
    QCOMPARE(gotDescription, description);
}

// The expected choice is the program's build folder only when three things hold together: the
// tool's own folder lacks the program, that folder lies inside the build folder, and the program
// was built there. Every other row keeps the tool's own folder.
void TestData::programFolder_data() {
    QTest::addColumn<bool>("besideProgram"); // the running executable's folder holds the program
    QTest::addColumn<bool>("inBuildTree");
    QTest::addColumn<bool>("programBuilt");
    QTest::addColumn<bool>("buildFolder"); // expected: the program's build folder, not its own
    QTest::newRow("installed beside the program") << true << false << false << false;
    QTest::newRow("tool in the build tree") << false << true << true << true;
    QTest::newRow("program in the build tree") << true << true << true << false;
    QTest::newRow("tool copied elsewhere") << false << false << true << false;
    QTest::newRow("build tree without the program") << false << true << false << false;
}

void TestData::programFolder() {
    QFETCH(bool, besideProgram);
    QFETCH(bool, inBuildTree);
    QFETCH(bool, programBuilt);
    QFETCH(bool, buildFolder);
    QTemporaryDir root;
    const QString build = root.filePath("build");
    const QString programDir = build + "/src/app";
    // The tool's folder lies inside the build tree at build/tools/x, or outside it at opt.
    const QString own = inBuildTree ? build + "/tools/x" : root.filePath("opt");
    // Writes an empty file with the program's name, marked executable by its owner.
    const auto putProgram = [](const QString& folder) {
        QFile program(folder + "/quorvel");
        QVERIFY(program.open(QIODevice::WriteOnly));
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    };
    // Both folders exist in every row; only where the program file lies differs.
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(programDir));
    if (besideProgram)
        putProgram(own);
    if (programBuilt)
        putProgram(programDir);
    QCOMPARE(chooseProgramFolder(own, build, programDir), buildFolder ? programDir : own);
}

void TestData::userDataFolderIsTheProgramsWhateverTheToolsName() {
    const QString program = userDataFolder();
    // The program's user data folder ends in two folders of the program's name.
    QVERIFY2(program.endsWith("/Quorvel/Quorvel"), qPrintable(program));
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("quorvel-backup");
    const QString tool = userDataFolder();
    // Confirms the rename took hold, so the equal folders below show the name is not used rather
    // than not changed.
    QCOMPARE(QCoreApplication::applicationName(), QString("quorvel-backup"));
    QCoreApplication::setApplicationName(name);
    QCOMPARE(tool, program);
}

// A register opened for reading stays unwritable, also after it is reopened.
void TestData::readOnlyOpenRefusesWrites() {
    TestDatabase t;
    // The writing connection is closed before the read-only one opens the file.
    t.data().LukkDatabaser();
    TDataForm reader;
    QVERIFY(reader.open(t.data().path(), TDataForm::Access::ReadOnly).ok());
    const QString insert = "INSERT INTO Leverandoer (NAVN) VALUES ('x')";
    // A register opened with ReadOnly access refuses the insert.
    QVERIFY(!RunStatement(reader, insert));
    reader.LukkDatabaser();
    // AapneDB opens the same register again, and it must still refuse writes.
    QVERIFY(reader.AapneDB().ok());
    QVERIFY(!RunStatement(reader, insert));
    // Reading still works on the reopened register.
    QCOMPARE(RunQuery(reader, "SELECT count(*) FROM Leverandoer").next(), true);
}

QTEST_MAIN(TestData)
#include "tst_data.moc"
