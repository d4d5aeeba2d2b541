#include "data/Schema.h"

#include "data/ApprovalTables.h"
#include "data/Dates.h"
#include "data/FoldedCopies.h"
#include "data/Journal.h"
#include "data/JournalChain.h"
#include "data/ReadingLogTable.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"
#include "data/UsersTable.h"

#include <QSqlQuery>

namespace schema {

namespace {

// Declared types follow the meaning of each column: text and memo TEXT, whole numbers
// and yes/no INTEGER, AutoNumber INTEGER PRIMARY KEY AUTOINCREMENT (ids are never
// reused, so history rows cannot come to point at a new job), dates ISO TEXT. Component
// numbers and names compare without regard to case (FOLDCASE, the columns of
// caseBlindColumns()); codes and units compare exactly.
#define CASE_BLIND " TEXT COLLATE FOLDCASE"
// createCurrent runs each entry in order. Literal concatenation pastes CASE_BLIND in, so "Navnet"
// CASE_BLIND becomes "Navnet TEXT COLLATE FOLDCASE". HovedComp.CompNr is declared INTEGER and is
// not case-blind.
const char* const kCreateTables[] = {
    "CREATE TABLE HovedComp (CompNr INTEGER, Navnet" CASE_BLIND ")",
    "CREATE TABLE UnderComp (CompNr" CASE_BLIND ", UnderKompNr" CASE_BLIND ", Teksten" CASE_BLIND
    ", ParentNodeNr" CASE_BLIND ")",
    "CREATE TABLE Spesifikasjoner (UnderKompNr" CASE_BLIND ", SerieNr TEXT, Fabrikat TEXT,"
    " KriftiskFSikkerhet INTEGER, DivInfo TEXT)",
    "CREATE TABLE Jobber (ID INTEGER PRIMARY KEY AUTOINCREMENT, UNDERCOMPN" CASE_BLIND
    ", CompNr" CASE_BLIND ", HListGTID" CASE_BLIND ", IsDateJob INTEGER, JobbType TEXT,"
    " Jobbordre TEXT, Jobbdescr TEXT, Department TEXT, ForfDato TEXT, IntrvDato INTEGER,"
    " AarMnd TEXT, GangTForfall INTEGER, IntrvGangTimer INTEGER, GTimer INTEGER,"
    " Myndighet TEXT, SUtstDato TEXT)",
    "CREATE TABLE Historikk (ID INTEGER PRIMARY KEY AUTOINCREMENT, JobbID INTEGER,"
    " UNDERCOMPN" CASE_BLIND ", CompNr" CASE_BLIND ", InfoHBleG TEXT, HvemGJ TEXT,"
    " DatoUFRT TEXT, GTUtfoert TEXT)",
    "CREATE TABLE ResDeler (ID INTEGER PRIMARY KEY AUTOINCREMENT, UnderCompN" CASE_BLIND
    ", Navn" CASE_BLIND ", SerieNr TEXT, Type TEXT, Fabrikat TEXT, KFSikkerhet INTEGER,"
    " Leverandoer" CASE_BLIND ", DivInfo TEXT)",
    "CREATE TABLE LagerPlasser (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAVN TEXT, LagerHvor TEXT)",
    "CREATE TABLE Leverandoer (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAVN" CASE_BLIND
    ", ADRESSE TEXT, TELEFON TEXT, FAX TEXT, E_POST TEXT, OTHERINF TEXT, PostNr TEXT,"
    " Kommune TEXT)",
    "CREATE TABLE Gangtimer (Id INTEGER PRIMARY KEY AUTOINCREMENT, CompNr" CASE_BLIND
    ", Idag INTEGER, SistEndret TEXT)",
    "CREATE TABLE Meta (UpdatedJbRHField INTEGER)",
};
#undef CASE_BLIND

} // namespace

// Both lists hold the same eight Jobber columns and differ only in which lead. indexDefinitions
// splices them into CREATE INDEX, and IndexDefinition::columns splits them on commas again.
const char* const kForfDatoCovering =
    "ForfDato, IsDateJob, GangTForfall, UNDERCOMPN, JobbType, Jobbordre, Department, HListGTID";
const char* const kHListGTIDGangTForfallCovering =
    "HListGTID, GangTForfall, IsDateJob, UNDERCOMPN, JobbType, Jobbordre, Department, ForfDato";

// A function-local static, built once on the first call. createIndexes creates the indexes in this
// order.
const QList<IndexDefinition>& indexDefinitions() {
    static const QList<IndexDefinition> indexes = {
        {"ix_HovedComp_CompNr", "HovedComp", "CompNr"},
        {"ix_UnderComp_UnderKompNr", "UnderComp", "UnderKompNr"},
        {"ix_UnderComp_ParentNodeNr", "UnderComp", "ParentNodeNr"},
        {"ix_UnderComp_CompNr", "UnderComp", "CompNr"},
        {"ix_Spesifikasjoner_UnderKompNr", "Spesifikasjoner", "UnderKompNr"},
        {"ix_Jobber_UNDERCOMPN", "Jobber", "UNDERCOMPN"},
        {"ix_Jobber_CompNr", "Jobber", "CompNr"},
        {"ix_Jobber_HListGTID", "Jobber", "HListGTID"},
        // The expired-jobs query reads the jobs due by date in date order, and seeks each
        // counter's jobs up to its reading; both indexes carry the columns the results list
        // shows and its plans read, so that the query never looks up a job's row.
        {"ix_Jobber_ForfDato", "Jobber", kForfDatoCovering},
        {"ix_Jobber_HListGTID_GangTForfall", "Jobber", kHListGTIDGangTForfallCovering},
        {"ix_Historikk_JobbID", "Historikk", "JobbID"},
        {"ix_Historikk_UNDERCOMPN", "Historikk", "UNDERCOMPN"},
        {"ix_Historikk_DatoUFRT", "Historikk", "DatoUFRT"},
        {"ix_ResDeler_UnderCompN", "ResDeler", "UnderCompN"},
        {"ix_ResDeler_Leverandoer", "ResDeler", "Leverandoer"},
        {"ix_LagerPlasser_NAVN", "LagerPlasser", "NAVN"},
        {"ix_Leverandoer_NAVN", "Leverandoer", "NAVN"},
        {"ix_Gangtimer_CompNr", "Gangtimer", "CompNr"},
    };
    return indexes;
}

QString IndexDefinition::createStatement() const {
    // Names are spliced unquoted, so they must stay plain identifiers. The HovedComp entry gives
    // "CREATE INDEX IF NOT EXISTS ix_HovedComp_CompNr ON HovedComp (CompNr)".
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, table, column);
}

QStringList IndexDefinition::columns() const {
    // Splitting on commas and trimming turns kForfDatoCovering into eight names, ForfDato first; a
    // single-column entry gives a list of one.
    QStringList names = column.split(QLatin1Char(','));
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

// These are the sixteen columns that kCreateTables declares CASE_BLIND, no more and no fewer. A
// column added to one list must be added to the other.
const QList<ColumnName>& caseBlindColumns() {
    static const QList<ColumnName> columns = {
        {"HovedComp", "Navnet"},       {"UnderComp", "CompNr"},
        {"UnderComp", "UnderKompNr"},  {"UnderComp", "Teksten"},
        {"UnderComp", "ParentNodeNr"}, {"Spesifikasjoner", "UnderKompNr"},
        {"Jobber", "UNDERCOMPN"},      {"Jobber", "CompNr"},
        {"Jobber", "HListGTID"},       {"Historikk", "UNDERCOMPN"},
        {"Historikk", "CompNr"},       {"ResDeler", "UnderCompN"},
        {"ResDeler", "Navn"},          {"ResDeler", "Leverandoer"},
        {"Leverandoer", "NAVN"},       {"Gangtimer", "CompNr"},
    };
    return columns;
}

const QStringList& tableNames() {
    // The same order as kCreateTables; missingTables reports missing tables in this order.
    static const QStringList names = {
        QStringLiteral("HovedComp"),       QStringLiteral("UnderComp"),
        QStringLiteral("Spesifikasjoner"), QStringLiteral("Jobber"),
        QStringLiteral("Historikk"),       QStringLiteral("ResDeler"),
        QStringLiteral("LagerPlasser"),    QStringLiteral("Leverandoer"),
        QStringLiteral("Gangtimer"),       QStringLiteral("Meta")};
    return names;
}

Status createCurrent(QSqlDatabase& db) {
    // The lambda stops at the first failing statement and hands its Status to sql::inTransaction;
    // no later step runs.
    return sql::inTransaction(db, [&db] {
        for (const char* statement : kCreateTables) {
            if (Status status = sql::run(db, QLatin1String(statement)); !status)
                return status;
        }
        // Indexes come after the tables they name, since createIndexes skips any index whose
        // column it does not find.
        if (Status status = createIndexes(db); !status)
            return status;
        if (Status status = createFoldedCopies(db); !status)
            return status;
        if (Status status = createReadingLog(db, dates::today()); !status)
            return status;
        if (Status status = addReadingMistakeMark(db); !status)
            return status;
        if (Status status = createPostponementTable(db); !status)
            return status;
        if (Status status = createSignatureTables(db); !status)
            return status;
        // Last, so that its triggers name every column of the tables above.
        if (Status status = journal::create(db); !status)
            return status;
        // The mark is written into the journal that journal::create made just above.
        if (Status status = journal::mark(db, QStringLiteral("new register")); !status)
            return status;
        if (Status status = createUsersTable(db); !status)
            return status;
        if (Status status = journal::createChain(db); !status)
            return status;
        if (Status status = journal::createTimeAndUserIndexes(db); !status)
            return status;
        // A new database has every numbered step's layout already.
        return setVersion(db, currentVersion());
    });
}

Status createIndexes(QSqlDatabase& db) {
    for (const IndexDefinition& index : indexDefinitions()) {
        // present starts true and is ANDed over every column. One absent column of a composite
        // index, such as ForfDato missing from an old Jobber, skips the whole index. A failed
        // lookup stops everything at once.
        bool present = true;
        for (const QString& column : index.columns()) {
            const Result<bool> has = hasColumn(db, index.table, column);
            if (!has.ok())
                return has.status();
            present = present && *has;
        }
        if (!present)
            continue;
        if (Status status = sql::run(db, index.createStatement()); !status)
            return status;
    }
    return Status::success();
}

Status recreateExpiredJobsIndexes(QSqlDatabase& db) {
    // DROP comes first because CREATE INDEX IF NOT EXISTS alone would keep an index of the same
    // name that holds only its old columns.
    for (const char* name : {"ix_Jobber_ForfDato", "ix_Jobber_HListGTID_GangTForfall"})
        if (Status status = sql::run(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
            !status)
            return status;
    // The two dropped indexes come back with their full covering columns; indexes already present
    // are left as they are by IF NOT EXISTS.
    return createIndexes(db);
}

Result<QStringList> missingTables(const QSqlDatabase& db) {
    QStringList missing;
    for (const QString& table : tableNames()) {
        // NOCASE lets a table spelt in other letter case count as present: a table named "jobber"
        // stands for Jobber.
        const Result<bool> found =
            sql::exists(db,
                        QStringLiteral("SELECT count(*) AS Antall FROM sqlite_master"
                                       " WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {table});
        if (!found.ok())
            return found.status();
        if (!*found)
            missing << table;
    }
    return missing;
}

Result<QString> columnType(const QSqlDatabase& db, const QString& table, const QString& column) {
    // pragma_table_info takes the table name as a bound argument, so no name is spliced.
    const Result<QVariant> type = sql::scalar(
        db, QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {table, column});
    if (!type.ok())
        return type.status();
    // A result with no value gives an empty string; a declared type is upper-cased, so "integer"
    // gives "INTEGER".
    return type->isValid() ? type->toString().toUpper() : QString();
}

Result<bool> hasColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    // Column names match without regard to case, so "compnr" finds CompNr; the table name is bound
    // as in columnType.
    return sql::exists(db,
                       QStringLiteral("SELECT count(*) AS Antall FROM pragma_table_info(?)"
                                      " WHERE name = ? COLLATE NOCASE"),
                       {table, column});
}

} // namespace schema
