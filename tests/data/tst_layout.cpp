// Every register opened ends with the layout of a register made new: the crews' legacy
// files and empty registers left at each earlier layout version, taken through the one
// open function, hold the same tables, columns, types, collations, indexes and triggers.
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Journal.h"
#include "data/RegisterOpen.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"
#include "data/SqliteHandle.h"
#include "data/StartupDatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

namespace {

QString fixture(const QString& name) {
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/import/fixtures/" + name;
}

// The tables of a register before its first numbered layout step: no collations, no
// indexes, no reading log, no journal.
const char* const kVersionZero[] = {
    "CREATE TABLE HovedComp (CompNr INTEGER, Navnet TEXT)",
    "CREATE TABLE UnderComp (CompNr TEXT, UnderKompNr TEXT, Teksten TEXT, ParentNodeNr TEXT)",
    "CREATE TABLE Spesifikasjoner (UnderKompNr TEXT, SerieNr TEXT, Fabrikat TEXT,"
    " KriftiskFSikkerhet INTEGER, DivInfo TEXT)",
    "CREATE TABLE Jobber (ID INTEGER PRIMARY KEY AUTOINCREMENT, UNDERCOMPN TEXT, CompNr TEXT,"
    " HListGTID TEXT, IsDateJob INTEGER, JobbType TEXT, Jobbordre TEXT, Jobbdescr TEXT,"
    " Department TEXT, ForfDato TEXT, IntrvDato INTEGER, AarMnd TEXT, GangTForfall INTEGER,"
    " IntrvGangTimer INTEGER, GTimer INTEGER, Myndighet TEXT, SUtstDato TEXT)",
    "CREATE TABLE Historikk (ID INTEGER PRIMARY KEY AUTOINCREMENT, JobbID INTEGER,"
    " UNDERCOMPN TEXT, CompNr TEXT, InfoHBleG TEXT, HvemGJ TEXT, DatoUFRT TEXT, GTUtfoert TEXT)",
    "CREATE TABLE ResDeler (ID INTEGER PRIMARY KEY AUTOINCREMENT, UnderCompN TEXT, Navn TEXT,"
    " SerieNr TEXT, Type TEXT, Fabrikat TEXT, KFSikkerhet INTEGER, Leverandoer TEXT,"
    " DivInfo TEXT)",
    "CREATE TABLE LagerPlasser (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAVN TEXT, LagerHvor TEXT)",
    "CREATE TABLE Leverandoer (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAVN TEXT, ADRESSE TEXT,"
    " TELEFON TEXT, FAX TEXT, E_POST TEXT, OTHERINF TEXT, PostNr TEXT, Kommune TEXT)",
    "CREATE TABLE Gangtimer (Id INTEGER PRIMARY KEY AUTOINCREMENT, CompNr TEXT, Idag INTEGER,"
    " SistEndret TEXT)",
    "CREATE TABLE Meta (UpdatedJbRHField INTEGER)",
};

QString collationOf(const QSqlDatabase& db, const QString& table, const QString& column) {
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(sql::connectionOf(db), nullptr, table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &collation, nullptr,
                                      nullptr, nullptr) != SQLITE_OK)
        return QStringLiteral("?");
    return QString::fromUtf8(collation);
}

QStringList rows(const QSqlDatabase& db, const QString& text, const QVariantList& params = {}) {
    QStringList lines;
    QSqlQuery query(db);
    if (!sql::exec(query, text, params))
        return {QStringLiteral("cannot read: ") + query.lastError().text()};
    while (query.next())
        lines << query.value(0).toString();
    return lines;
}

// The type SQLite gives a declared type: TINYINT from an Access byte column and INTEGER
// store and compare alike.
QString affinity(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains("INT"))
        return "INTEGER";
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return "TEXT";
    if (type.isEmpty() || type.contains("BLOB"))
        return "BLOB";
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return "REAL";
    return "NUMERIC";
}

// The whole layout as lines, one per table, column, index and trigger. Columns are
// listed by name: a column an upgrade added sits last in its table, which no query sees.
// A journal trigger is listed by name; journalLacks() checks what it names.
QStringList layoutOf(const QSqlDatabase& db) {
    QStringList lines;
    const QStringList tables = rows(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const QString& table : tables) {
        lines << "table " + table;
        QSqlQuery columns(db);
        [&] {
            QVERIFY(sql::exec(columns,
                              "SELECT name, upper(type), \"notnull\", pk, dflt_value FROM"
                              " pragma_table_info(?)",
                              {table}));
        }();
        while (columns.next()) {
            const QString column = columns.value(0).toString();
            lines << QStringLiteral("column %1.%2 %3 collate %4 notnull %5 pk %6 default %7")
                         .arg(table, column, affinity(columns.value(1).toString()),
                              collationOf(db, table, column), columns.value(2).toString(),
                              columns.value(3).toString(), columns.value(4).toString());
        }
        lines << rows(db,
                      "SELECT 'index ' || il.name || ' on ' || ? || ' unique ' || il.\"unique\""
                      " || ' (' || (SELECT group_concat(coalesce(x.name, '<rowid>') || ' ' ||"
                      " x.coll, ', ') FROM pragma_index_xinfo(il.name) x WHERE x.key) || ')'"
                      " FROM pragma_index_list(?) il",
                      {table, table});
    }
    lines << rows(db, "SELECT 'trigger ' || name || ' on ' || tbl_name || CASE WHEN name GLOB"
                      " 'Endringslogg_*' AND tbl_name <> 'Endringslogg' THEN '' ELSE ': ' ||"
                      " sql END FROM sqlite_master WHERE type = 'trigger'");
    lines << rows(db, "SELECT 'view ' || name FROM sqlite_master WHERE type = 'view'");
    lines << QStringLiteral("user_version %1").arg(schema::version(db));
    lines.sort();
    return lines;
}

// The columns a table's journal triggers do not name: a trigger made before a column was
// added would leave that column's changes out of the journal.
QStringList journalLacks(const QSqlDatabase& db) {
    QStringList lacking;
    for (const QString& table : journal::journaledTables())
        for (const char* op : {"insert", "update", "delete"})
            if (countOf(db,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = ?",
                        {QStringLiteral("Endringslogg_%1_%2").arg(table, op)}) != 1)
                lacking << QStringLiteral("no %1 trigger on %2").arg(op, table);
    return lacking + rows(db,
                          "SELECT t.name || '.' || c.name || ' ' || t.op FROM (SELECT tbl_name AS"
                          " name, substr(name, length(tbl_name) + 15) AS op, sql FROM sqlite_master"
                          " WHERE type = 'trigger' AND name GLOB 'Endringslogg_*' AND tbl_name <>"
                          " 'Endringslogg') t, pragma_table_info(t.name) c WHERE c.name NOT LIKE"
                          " '%\\_Folded' ESCAPE '\\' AND instr(t.sql, '\"' || c.name || '\"') = 0");
}

// The lines one layout has and the other lacks.
QStringList difference(const QStringList& upgraded, const QStringList& made) {
    QStringList lines;
    for (const QString& line : upgraded)
        if (!made.contains(line))
            lines << "upgraded only: " + line;
    for (const QString& line : made)
        if (!upgraded.contains(line))
            lines << "new only: " + line;
    return lines;
}

Status writeVersionZero(const QString& path) {
    const QString name = QStringLiteral("layout-version-zero");
    Status status = Status::success();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            status = Status::failure(db.lastError().text());
        for (const char* statement : kVersionZero) {
            if (status)
                status = sql::run(db, QLatin1String(statement));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

// An empty register as a release at layout `version` left it.
Status writeEmptyAtVersion(const QString& path, int version) {
    if (Status status = writeVersionZero(path); !status)
        return status;
    TDataForm data;
    if (Status status = data.open(path); !status)
        return status;
    std::vector<schema::Step> earlier;
    for (const schema::Step& step : schema::steps())
        if (step.version <= version)
            earlier.push_back(step);
    QSqlDatabase db = data.db();
    return schema::runSteps(db, earlier);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRegisterEndsAsANewOne_data();
    void everyRegisterEndsAsANewOne();

private:
    QStringList m_new;
};

void TestLayout::initTestCase() {
    pinTestEnvironment();
    TestDatabase made;
    m_new = layoutOf(made.db());
    QVERIFY(m_new.contains("table Endringslogg"));
    QCOMPARE(journalLacks(made.db()), QStringList());
}

void TestLayout::everyRegisterEndsAsANewOne_data() {
    QTest::addColumn<QString>("legacyFile");
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("kept"); // columns of the legacy file beyond the layout's
    const QStringList legacyMeta = {"Meta.ID", "Meta.Versjon"};
    for (const char* name : {"current.mdb", "old-release.mdb", "password.mdb"})
        QTest::newRow(name) << QString(name) << -1 << legacyMeta;
    QTest::newRow("empty at version 0") << QString() << 0 << QStringList();
    for (const schema::Step& step : schema::steps())
        if (step.version < schema::currentVersion())
            QTest::addRow("empty at version %d", step.version)
                << QString() << step.version << QStringList();
}

void TestLayout::everyRegisterEndsAsANewOne() {
    QFETCH(QString, legacyFile);
    QFETCH(int, version);
    QFETCH(QStringList, kept);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Quorvel.db");
    TDataForm data;
    if (legacyFile.isEmpty()) {
        QVERIFY(writeEmptyAtVersion(path, version));
        RegisterOpening opening;
        QVERIFY(openRegister(data, path, &opening));
        QVERIFY2(opening.upgrade.ok(), qPrintable(opening.upgrade.message()));
        QCOMPARE(opening.fromVersion, version);
    } else {
        QVERIFY(QFile::copy(fixture(legacyFile), folder.filePath("Quorvel.mdb")));
        StartupOutcome outcome;
        QVERIFY(openStartupDatabase(data, folder.path(), &outcome));
        QVERIFY2(outcome.upgrade.ok(), qPrintable(outcome.upgrade.message()));
    }
    QStringList differences = difference(layoutOf(data.db()), m_new);
    // The earlier program's own columns of Meta came over with the import, as every
    // column does.
    differences.removeIf([&](const QString& line) {
        return std::any_of(kept.begin(), kept.end(), [&](const QString& column) {
            return line.startsWith("upgraded only: column " + column + " ");
        });
    });
    differences << journalLacks(data.db());
    for (const QString& line : differences)
        qWarning("%s", qPrintable(line));
    QVERIFY2(differences.isEmpty(), "the layouts differ in the lines above");
    // It gained the journal with a mark that says: from here, take the whole register.
    QVERIFY(countOf(data.db(), "SELECT count(*) FROM Endringslogg WHERE Op = 'mark'") > 0);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
