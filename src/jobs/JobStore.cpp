/*
 * Reads and writes the Jobber table, and the Historikk table for sign-outs, through the sql
 * helpers, answering a Status or Result on failure. Every write first refuses any valid date that
 * dates::storable rejects, so such a date never turns silently into NULL. readJobs is the one
 * reader behind load and ofComponent. save builds its column list from the entry, so unset
 * optionals are left out of the statement. signOut runs writeSignOut inside sql::inTransaction, so
 * the history row and the job's new due value go through one transaction.
 */
#include "jobs/JobStore.h"

#include "data/ComponentNumber.h"
#include "data/Dates.h"
#include "data/KeptStatements.h"
#include "data/Sql.h"
#include "data/WholeNumber.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace jobs {

namespace {

// An empty optional becomes a null QVariant, which binds as SQL NULL.
QVariant orNull(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant();
}

// An invalid (null) date becomes NULL; a valid date becomes its ISO text.
QVariant isoOrNull(const QDate& date) {
    return date.isValid() ? QVariant(dates::toIso(date)) : QVariant();
}

// A date without a stored form would reach the column as NULL; refuse it instead.
Status checkStorable(std::initializer_list<QDate> values) {
    // Invalid dates pass, since they stand for NULL. Only a valid date without a stored form
    // fails, and the first such date in the list names the message.
    for (const QDate& date : values) {
        if (date.isValid() && !dates::storable(date))
            return Status::failure(
                QStringLiteral("The date %1 cannot be stored.").arg(date.toString(Qt::ISODate)));
    }
    return Status::success();
}

Status writeSignOut(const QSqlDatabase& db, const HistoryEntry& history,
                    const JobAdvance& advance) {
    // Both dates are checked before anything is written, so a refused date leaves no history row
    // behind.
    if (Status status = checkStorable({history.datoUFRT, advance.dueDate}); !status)
        return status;
    // CompNr gets the main number derived from the sub-component number, while UNDERCOMPN keeps
    // the number as given.
    if (const Result<sql::Written> written = sql::runKept(
            db,
            QStringLiteral("INSERT INTO Historikk (CompNr, GTUtfoert, UNDERCOMPN, HvemGJ, DatoUFRT,"
                           " InfoHBleG, JobbID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {component::MainCompNrOf(history.underCompN), history.gtUtfoert, history.underCompN,
             history.hvemGJ, dates::toIso(history.datoUFRT), history.infoHBleG, history.jobId});
        !written)
        return written.status();
    // ForfDato is the default, which a DueDate advance needs. The date is converted before the
    // kind is looked at, and the column and value are replaced for the other two kinds.
    QString column = QStringLiteral("ForfDato");
    QVariant value = dates::toIso(advance.dueDate);
    if (advance.kind == JobAdvance::Kind::DueHours) {
        column = QStringLiteral("GangTForfall");
        value = advance.dueHours;
    } else if (advance.kind == JobAdvance::Kind::Unchanged) {
        // The due value stays; the row is touched only to learn that the job still exists.
        column = QStringLiteral("ID");
        value = history.jobId;
    }
    // The column name is spliced in as text, not bound; it is always one of the three literals
    // chosen above.
    const Result<sql::Written> advanced =
        sql::runKept(db, QStringLiteral("UPDATE Jobber SET %1 = ? WHERE ID = ?").arg(column),
                     {value, history.jobId});
    if (!advanced)
        return advanced.status();
    // Zero rows means the job row is gone. The failure reaches signOut's transaction together with
    // the history row inserted above.
    if (advanced->rowsAffected != 1)
        return Status::failure(QStringLiteral("The job no longer exists."));
    return Status::success();
}

// The jobs for which `condition`, its one parameter bound to `key`, holds, in stored order.
// Read straight from SQLite: the Jobs tab reads a component's jobs at every step through
// the tree, and a QVariant per value costs more than the rest of the read.
Result<JobList> readJobs(const QSqlDatabase& db, const QString& condition, const QVariant& key) {
    JobList jobs;
    if (Status status = sql::forEachRow(
            db,
            QStringLiteral("SELECT ID, UNDERCOMPN, HListGTID, IsDateJob, JobbType,"
                           " Jobbordre, Jobbdescr, Department, ForfDato, IntrvDato,"
                           " AarMnd, GangTForfall, IntrvGangTimer, Myndighet, SUtstDato"
                           " FROM Jobber WHERE %1 ORDER BY ID")
                .arg(condition),
            {key},
            [&jobs](const sql::RowReader& row) {
                // Columns are read by their position in the SELECT list. Adding or moving a column
                // there means renumbering every index below, including column 3, which is read out
                // of order into job.due.
                Job& job = jobs.emplace_back();
                job.id = row.integer(0);
                job.component = row.text(1);
                job.counter = row.text(2);
                job.type = row.text(4);
                job.name = row.text(5);
                job.description = row.text(6);
                job.department = row.text(7);
                const QString dueDate = row.text(8);
                job.dueHoursText = row.text(11);
                // NULL reads as false, 0 and no date; due hours that are no whole number
                // as 0.
                job.due = {row.integer(3) != 0, wholeNumber(job.dueHoursText).value_or(0),
                           dates::fromIso(dueDate)};
                // Only a stored ForfDato gets display texts. The time text is filled only when the
                // date text came out non-empty.
                if (!dueDate.isNull()) {
                    job.dueDateText = dates::toText(job.due.dueDate);
                    if (!job.dueDateText.isEmpty())
                        job.dueTimeText = dates::isoTimeText(dueDate);
                }
                job.intervalCountText = row.text(9);
                job.intervalUnit = row.text(10);
                job.intervalHoursText = row.text(12);
                job.authority = row.text(13);
                const QString issued = row.text(14);
                // A NULL SUtstDato stays a null string instead of going through isoToText.
                job.issuedText = issued.isNull() ? QString() : dates::isoToText(issued);
            });
        !status)
        return status;
    return jobs;
}

} // namespace

Result<std::optional<Job>> load(const QSqlDatabase& db, qint64 id) {
    // Only the first row is used. An empty list is a successful read meaning no job has this ID,
    // not a failure.
    const Result<JobList> read = readJobs(db, QStringLiteral("ID = ?"), id);
    if (!read)
        return read.status();
    if (read->isEmpty())
        return std::optional<Job>();
    return std::optional<Job>(read->first());
}

Result<JobList> ofComponent(const QSqlDatabase& db, const QString& number) {
    return readJobs(db, QStringLiteral("UNDERCOMPN = ?"), number);
}

Status save(const QSqlDatabase& db, const JobEntry& entry, std::optional<qint64> id) {
    if (Status status = checkStorable({entry.forfDato, entry.sUtstDato}); !status)
        return status;
    // Eleven columns are always written, and the values list must keep the same order index for
    // index. The optional columns below are appended in pairs so the two lists stay in step.
    QStringList columns = {"HListGTID", "CompNr",     "UNDERCOMPN", "IsDateJob",
                           "JobbType",  "Jobbordre",  "Jobbdescr",  "ForfDato",
                           "IntrvDato", "Department", "AarMnd"};
    QVariantList values = {
        entry.hListGTID,         entry.compNr,     entry.underCompN, entry.isDateJob ? 1 : 0,
        entry.jobbType,          entry.jobbordre,  entry.jobbdescr,  isoOrNull(entry.forfDato),
        orNull(entry.intrvDato), entry.department, entry.aarMnd};
    // Appends a column and its value together, and only when present. On an update an absent value
    // keeps the stored column; on an insert it is left out of the statement.
    const auto optional = [&](const char* column, const QVariant& value, bool present) {
        if (present) {
            columns << QLatin1String(column);
            values << value;
        }
    };
    optional("IntrvGangTimer", orNull(entry.intrvGangTimer), entry.intrvGangTimer.has_value());
    optional("GangTForfall", orNull(entry.gangTForfall), entry.gangTForfall.has_value());
    optional("SUtstDato", isoOrNull(entry.sUtstDato), entry.sUtstDato.isValid());
    optional("Myndighet", entry.myndighet, !entry.myndighet.isEmpty());

    QSqlQuery query(db);
    if (id) {
        // The ID goes last to match the WHERE placeholder. Joining with " = ?, " turns columns A
        // and B into "SET A = ?, B = ? WHERE ID = ?".
        values << *id;
        if (Status status = sql::exec(query,
                                      QStringLiteral("UPDATE Jobber SET %1 = ? WHERE ID = ?")
                                          .arg(columns.join(QStringLiteral(" = ?, "))),
                                      values);
            !status)
            return status;
        // An update that matches no row is reported as a vanished job rather than as success.
        if (query.numRowsAffected() != 1)
            return Status::failure(QStringLiteral("The job no longer exists."));
        return Status::success();
    }
    QStringList marks;
    // One placeholder per column, so there are 11 to 15 marks depending on which optional columns
    // were added.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return sql::exec(query,
                     QStringLiteral("INSERT INTO Jobber (%1) VALUES (%2)")
                         .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

Status remove(const QSqlDatabase& db, qint64 id) {
    // Unlike save and writeSignOut, no row count is checked; the answer is whatever sql::run
    // reports.
    return sql::run(db, QStringLiteral("DELETE FROM Jobber WHERE ID = ?"), {id});
}

Status signOut(QSqlDatabase db, const HistoryEntry& history, const JobAdvance& advance) {
    // Any failing Status from writeSignOut is what the transaction, and so the sign-out, answers.
    return sql::inTransaction(db, [&] { return writeSignOut(db, history, advance); });
}

} // namespace jobs
