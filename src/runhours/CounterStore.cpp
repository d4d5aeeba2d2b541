/*
 * Reads and writes the running-hour counters in Gangtimer and their log in GangtimerLogg. Each
 * write runs inside sql::inTransaction, and every step returns its failing status at once, so the
 * later steps do not run. add, updateReading and the first reading of a new counter all go through
 * logReading, which copies the stored row into the log; add and remove then relink the jobs of the
 * counter's number.
 */
#include "runhours/CounterStore.h"

#include "data/Dates.h"
#include "data/KeptStatements.h"
#include "data/ReadingLogTable.h"
#include "data/Sql.h"
#include "runhours/RelinkCounterJobs.h"

#include <QSqlQuery>

namespace counters {

namespace {

CounterRow rowOf(const QSqlQuery& query) {
    // The column order follows kSelect: Id, CompNr, Idag, SistEndret.
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            dates::isoToText(query.value(3))};
}

const QString kSelect = QStringLiteral("SELECT Id, CompNr, Idag, SistEndret FROM Gangtimer");

// The one place a reading enters the reading log: the counter row `id` as now stored, so
// the log holds exactly what the counter says. Every write of a reading ends here.
Status logReading(const QSqlDatabase& db, const QVariant& id) {
    // The log row is copied from the counter row as stored, with CompNr trimmed and SistEndret as
    // the reading date.
    return sql::runKept(db,
                        QStringLiteral("INSERT INTO GangtimerLogg (CompNr, Idag, Dato, Registrert)"
                                       " SELECT trim(CompNr), Idag, SistEndret, ? FROM Gangtimer"
                                       " WHERE Id = ?"),
                        {schema::readingEnteredNow(), id})
        .status();
}

} // namespace

QList<CounterRow> all(const QSqlDatabase& db) {
    QList<CounterRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // When the query fails, the list comes back empty, the same as having no counters.
    if (sql::exec(query, kSelect + QStringLiteral(" ORDER BY CompNr"))) {
        while (query.next())
            rows << rowOf(query);
    }
    return rows;
}

Result<std::optional<CounterRow>> byId(const QSqlDatabase& db, const QString& id) {
    QSqlQuery query(db);
    if (Status status = sql::exec(query, kSelect + QStringLiteral(" WHERE Id = ?"), {id}); !status)
        return status;
    // A missing row gives an empty optional, not a failure.
    if (!query.next())
        return std::optional<CounterRow>();
    return std::optional<CounterRow>(rowOf(query));
}

Result<bool> isCounted(const QSqlDatabase& db, const QString& number) {
    // Both sides are trimmed, so " 112 " finds a counter stored as "112 ".
    return sql::exists(db,
                       QStringLiteral("SELECT count(*) AS Antall FROM Gangtimer"
                                      " WHERE trim(CompNr) = ?"),
                       {number.trimmed()});
}

Status add(QSqlDatabase db, const QString& number, int hours) {
    const QString trimmed = number.trimmed();
    return sql::inTransaction(db, [&] {
        QSqlQuery insert(db);
        if (Status status =
                sql::exec(insert,
                          QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret)"
                                         " VALUES (?, ?, ?)"),
                          {trimmed, hours, dates::toIso(dates::today())});
            !status)
            return status;
        // lastInsertId is the new counter's Id, so the log gets a copy of the row just inserted.
        if (Status status = logReading(db, insert.lastInsertId()); !status)
            return status;
        return RelinkCounterJobs(db, trimmed);
    });
}

Status remove(QSqlDatabase db, const QString& id) {
    // The row is read first because relinking needs its CompNr after the row is gone.
    const Result<std::optional<CounterRow>> row = byId(db, id);
    if (!row)
        return row.status();
    if (!*row)
        return Status::failure(QStringLiteral("No record found!"));
    // CompNr is passed as stored, unlike add, which relinks with the trimmed number.
    const QString compNr = (*row)->compNr;
    return sql::inTransaction(db, [&] {
        if (Status status =
                sql::run(db, QStringLiteral("DELETE FROM Gangtimer WHERE Id = ?"), {id});
            !status)
            return status;
        return RelinkCounterJobs(db, compNr);
    });
}

Status updateReading(const QSqlDatabase& db, const QString& id, int hours) {
    return sql::inTransaction(db, [&] {
        const Result<sql::Written> written = sql::runKept(
            db, QStringLiteral("UPDATE Gangtimer SET Idag = ?, SistEndret = ? WHERE Id = ?"),
            {hours, dates::toIso(dates::today()), id});
        if (!written)
            return written.status();
        // Zero rows means the counter was deleted meanwhile; no log entry is written then.
        if (written->rowsAffected != 1)
            return Status::failure(QStringLiteral("The counter no longer exists."));
        return logReading(db, id);
    });
}

Status markMistake(const QSqlDatabase& db, qint64 logId, bool mistake) {
    return sql::inTransaction(db, [&] {
        QSqlQuery query(db);
        if (Status status =
                sql::exec(query, QStringLiteral("UPDATE GangtimerLogg SET Feil = ? WHERE Id = ?"),
                          {mistake ? 1 : 0, logId});
            !status)
            return status;
        // Zero rows affected means no log row has logId.
        if (query.numRowsAffected() != 1)
            return Status::failure(QStringLiteral("The reading is no longer in the log."));
        return Status::success();
    });
}

} // namespace counters
