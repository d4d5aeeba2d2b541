/*
 * Builds the GangtimerLogg reading log and its Feil mark. Each function first checks for its
 * column, then creates with IF NOT EXISTS, so each can run again without harm. The log is filled
 * from Gangtimer only when it did not exist before.
 */
#include "data/ReadingLogTable.h"

#include "data/Dates.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QDateTime>

namespace schema {

Status createReadingLog(QSqlDatabase& db, const QDate& day) {
    const Result<bool> present =
        hasColumn(db, QStringLiteral("GangtimerLogg"), QStringLiteral("CompNr"));
    if (!present.ok())
        return present.status();
    // Whether to seed is decided before the CREATE runs, from the CompNr column being absent, so a
    // log that already existed is never filled a second time.
    const bool seed = !*present;
    for (const char* statement :
         {"CREATE TABLE IF NOT EXISTS GangtimerLogg (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
          " CompNr TEXT, Idag INTEGER, Dato TEXT, Registrert TEXT)",
          "CREATE INDEX IF NOT EXISTS ix_GangtimerLogg_CompNr_Dato"
          " ON GangtimerLogg (CompNr, Dato)"}) {
        if (Status status = sql::run(db, QLatin1String(statement)); !status)
            return status;
    }
    if (!seed)
        return Status::success();
    // A SistEndret that is no date (older rows are empty) takes the day of the step.
    return sql::run(
        db,
        QStringLiteral("INSERT INTO GangtimerLogg (CompNr, Idag, Dato, Registrert)"
                       " SELECT trim(CompNr), Idag,"
                       " CASE WHEN SistEndret GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                       " THEN substr(SistEndret, 1, 10) ELSE ? END, ?"
                       " FROM Gangtimer WHERE CompNr IS NOT NULL AND Idag IS NOT NULL ORDER BY Id"),
        {dates::toIso(day), readingEnteredNow()});
}

Status addReadingMistakeMark(QSqlDatabase& db) {
    const Result<bool> marked =
        hasColumn(db, QStringLiteral("GangtimerLogg"), QStringLiteral("Feil"));
    if (!marked.ok())
        return marked.status();
    if (!*marked) {
        if (Status status =
                sql::run(db, QStringLiteral("ALTER TABLE GangtimerLogg"
                                            " ADD COLUMN Feil INTEGER NOT NULL DEFAULT 0"));
            !status)
            return status;
    }
    return sql::run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_GangtimerLogg_Feil"
                                       " ON GangtimerLogg (Id) WHERE Feil <> 0"));
}

QString readingEnteredNow() {
    return dates::toIsoStamp(QDateTime::currentDateTime());
}

} // namespace schema
