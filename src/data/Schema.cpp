#include "data/Schema.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <algorithm>

namespace schema {

namespace {

// Declared types follow the meaning of each column: text and memo TEXT, whole numbers
// and yes/no INTEGER, AutoNumber INTEGER PRIMARY KEY AUTOINCREMENT (ids are never
// reused, so history rows cannot come to point at a new job), dates ISO TEXT.
const char* const kCreateTables[] = {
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

} // namespace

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
        {"ix_Jobber_ForfDato", "Jobber", "ForfDato"},
        // The expired-jobs query seeks each counter's jobs up to its reading.
        {"ix_Jobber_HListGTID_GangTForfall", "Jobber", "HListGTID, GangTForfall"},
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
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, table, column);
}

QStringList IndexDefinition::columns() const {
    QStringList names = column.split(QLatin1Char(','));
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

const QStringList& tableNames() {
    static const QStringList names = {
        QStringLiteral("HovedComp"),       QStringLiteral("UnderComp"),
        QStringLiteral("Spesifikasjoner"), QStringLiteral("Jobber"),
        QStringLiteral("Historikk"),       QStringLiteral("ResDeler"),
        QStringLiteral("LagerPlasser"),    QStringLiteral("Leverandoer"),
        QStringLiteral("Gangtimer"),       QStringLiteral("Meta")};
    return names;
}

Status createCurrent(QSqlDatabase& db) {
    sql::Transaction transaction(db);
    for (const char* statement : kCreateTables) {
        if (Status status = sql::run(db, QLatin1String(statement)); !status)
            return status;
    }
    if (Status status = createIndexes(db); !status)
        return status;
    return transaction.commit();
}

Status createIndexes(QSqlDatabase& db) {
    for (const IndexDefinition& index : indexDefinitions()) {
        const QStringList columns = index.columns();
        if (!std::all_of(columns.begin(), columns.end(),
                         [&](const QString& column) { return hasColumn(db, index.table, column); }))
            continue;
        if (Status status = sql::run(db, index.createStatement()); !status)
            return status;
    }
    return Status::success();
}

QStringList missingTables(const QSqlDatabase& db) {
    QStringList missing;
    for (const QString& table : tableNames()) {
        const int found =
            sql::count(db,
                       QStringLiteral("SELECT count(*) AS Antall FROM sqlite_master"
                                      " WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                       {table});
        if (found == 0)
            missing << table;
    }
    return missing;
}

QString columnType(const QSqlDatabase& db, const QString& table, const QString& column) {
    // pragma_table_info takes the table name as a bound argument, so no name is spliced.
    const QVariant type = sql::scalar(
        db, QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {table, column});
    return type.isValid() ? type.toString().toUpper() : QString();
}

bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    return sql::count(db,
                      QStringLiteral("SELECT count(*) AS Antall FROM pragma_table_info(?)"
                                     " WHERE name = ? COLLATE NOCASE"),
                      {table, column}) > 0;
}

} // namespace schema
