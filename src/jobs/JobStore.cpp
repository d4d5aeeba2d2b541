#include "jobs/JobStore.h"

#include "data/ComponentNumber.h"
#include "data/Dates.h"
#include "data/KeptStatements.h"
#include "data/Sql.h"
#include "data/WholeNumber.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

int Job::dueHours() const {
    return wholeNumber(gangTForfall).value_or(0);
}

namespace jobs {

namespace {

QVariant orNull(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant();
}

QVariant isoOrNull(const QDate& date) {
    return date.isValid() ? QVariant(dates::toIso(date)) : QVariant();
}

// A date without a stored form would reach the column as NULL; refuse it instead.
Status checkStorable(std::initializer_list<QDate> values) {
    for (const QDate& date : values) {
        if (date.isValid() && !dates::storable(date))
            return Status::failure(
                QStringLiteral("The date %1 cannot be stored.").arg(date.toString(Qt::ISODate)));
    }
    return Status::success();
}

Status writeSignOut(const QSqlDatabase& db, const HistoryEntry& history,
                    const JobAdvance& advance) {
    if (Status status = checkStorable({history.datoUFRT, advance.dueDate}); !status)
        return status;
    if (const Result<sql::Written> written = sql::runKept(
            db,
            QStringLiteral("INSERT INTO Historikk (CompNr, GTUtfoert, UNDERCOMPN, HvemGJ, DatoUFRT,"
                           " InfoHBleG, JobbID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {component::MainCompNrOf(history.underCompN), history.gtUtfoert, history.underCompN,
             history.hvemGJ, dates::toIso(history.datoUFRT), history.infoHBleG, history.jobId});
        !written)
        return written.status();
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
    const Result<sql::Written> advanced =
        sql::runKept(db, QStringLiteral("UPDATE Jobber SET %1 = ? WHERE ID = ?").arg(column),
                     {value, history.jobId});
    if (!advanced)
        return advanced.status();
    if (advanced->rowsAffected != 1)
        return Status::failure(QStringLiteral("The job no longer exists."));
    return Status::success();
}

} // namespace

Result<std::optional<Job>> load(const QSqlDatabase& db, qint64 id) {
    QSqlQuery query(db);
    if (Status status =
            sql::exec(query,
                      QStringLiteral("SELECT ID, UNDERCOMPN, HListGTID, IsDateJob, JobbType,"
                                     " Jobbordre, Jobbdescr, Department, ForfDato, IntrvDato,"
                                     " AarMnd, GangTForfall, IntrvGangTimer, Myndighet, SUtstDato"
                                     " FROM Jobber WHERE ID = ?"),
                      {id});
        !status)
        return status;
    if (!query.next())
        return std::optional<Job>();
    Job job;
    job.id = query.value(0).toLongLong();
    job.underCompN = query.value(1).toString();
    job.hListGTID = query.value(2).toString();
    job.isDateJob = query.value(3).toInt() != 0; // NULL reads as false
    job.jobbType = query.value(4).toString();
    job.jobbordre = query.value(5).toString();
    job.jobbdescr = query.value(6).toString();
    job.department = query.value(7).toString();
    job.forfDato = dates::isoToText(query.value(8));
    job.intrvDato = query.value(9).toString();
    job.aarMnd = query.value(10).toString();
    job.gangTForfall = query.value(11).toString();
    job.intrvGangTimer = query.value(12).toString();
    job.myndighet = query.value(13).toString();
    job.sUtstDato = dates::isoToText(query.value(14));
    return std::optional<Job>(std::move(job));
}

Status save(const QSqlDatabase& db, const JobEntry& entry, std::optional<qint64> id) {
    if (Status status = checkStorable({entry.forfDato, entry.sUtstDato}); !status)
        return status;
    QStringList columns = {"HListGTID", "CompNr",     "UNDERCOMPN", "IsDateJob",
                           "JobbType",  "Jobbordre",  "Jobbdescr",  "ForfDato",
                           "IntrvDato", "Department", "AarMnd"};
    QVariantList values = {
        entry.hListGTID,         entry.compNr,     entry.underCompN, entry.isDateJob ? 1 : 0,
        entry.jobbType,          entry.jobbordre,  entry.jobbdescr,  isoOrNull(entry.forfDato),
        orNull(entry.intrvDato), entry.department, entry.aarMnd};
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
        values << *id;
        if (Status status = sql::exec(query,
                                      QStringLiteral("UPDATE Jobber SET %1 = ? WHERE ID = ?")
                                          .arg(columns.join(QStringLiteral(" = ?, "))),
                                      values);
            !status)
            return status;
        if (query.numRowsAffected() != 1)
            return Status::failure(QStringLiteral("The job no longer exists."));
        return Status::success();
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return sql::exec(query,
                     QStringLiteral("INSERT INTO Jobber (%1) VALUES (%2)")
                         .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

Status remove(const QSqlDatabase& db, qint64 id) {
    return sql::run(db, QStringLiteral("DELETE FROM Jobber WHERE ID = ?"), {id});
}

Status signOut(QSqlDatabase db, const HistoryEntry& history, const JobAdvance& advance) {
    return sql::inTransaction(db, [&] { return writeSignOut(db, history, advance); });
}

} // namespace jobs
