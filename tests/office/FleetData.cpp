/*
 * Writes rows straight into the office's Postgres tables for one vessel, each call one or two
 * parameterised INSERTs through `pg::Connection::run` with every value passed as UTF-8 bytes. Job,
 * component and reading rows go in as plain table rows, while `addUser` goes through
 * `office::addOfficeUser` and then looks the new row up by name.
 */
#include "FleetData.h"

#include "office/OfficeUsers.h"

namespace fleetdata {

// `$2` is bound once and cast twice, so a job with id 42 gets row_key '42' and ID 42; a valid
// `due` marks it a calendar job ("1") with its ISO date, else "0" and a default QByteArray takes
// the date's place.
Status addJob(pg::Connection& db, int vesselId, const Job& job) {
    const bool calendar = job.due.isValid();
    return db.run(
        "INSERT INTO quorvel.\"Jobber\" (vessel_id, row_key, \"ID\", \"UNDERCOMPN\","
        " \"Jobbordre\", \"IsDateJob\", \"ForfDato\", \"GangTForfall\", \"HListGTID\")"
        " VALUES ($1, $2::text, $2::bigint, $3, $4, $5::bigint, $6, $7::bigint, $8)",
        {pg::number(vesselId), pg::number(job.id), job.component.toUtf8(), job.name.toUtf8(),
         calendar ? "1" : "0", calendar ? job.due.toString(Qt::ISODate).toUtf8() : QByteArray(),
         pg::number(job.dueHours), job.counter.isEmpty() ? QByteArray() : job.counter.toUtf8()});
}

Status addComponent(pg::Connection& db, int vesselId, const QString& number, const QString& name) {
    return db.run("INSERT INTO quorvel.\"UnderComp\" (vessel_id, \"UnderKompNr\", \"Teksten\")"
                  " VALUES ($1, $2, $3)",
                  {pg::number(vesselId), number.toUtf8(), name.toUtf8()});
}

Status addReading(pg::Connection& db, int vesselId, const QString& counter, const QDate& date,
                  qint64 hours) {
    // The log row goes in first and a failure returns before the current-value row; a failure of
    // the second insert leaves the log row in place.
    if (Status status = db.run(
            "INSERT INTO quorvel.\"GangtimerLogg\" (vessel_id, \"CompNr\", \"Dato\", \"Idag\")"
            " VALUES ($1, $2, $3, $4::bigint)",
            {pg::number(vesselId), counter.toUtf8(), date.toString(Qt::ISODate).toUtf8(),
             pg::number(hours)});
        !status)
        return status;
    return db.run("INSERT INTO quorvel.\"Gangtimer\" (vessel_id, \"CompNr\", \"Idag\")"
                  " VALUES ($1, $2, $3::bigint)",
                  {pg::number(vesselId), counter.toUtf8(), pg::number(hours)});
}

// Returns 0 when adding fails or the name lookup does not give exactly one row.
int addUser(pg::Connection& db, const QString& name, bool superintendent,
            const QStringList& vessels) {
    const Status added = office::addOfficeUser(
        db, name, superintendent ? office::OfficeRole::Superintendent : office::OfficeRole::Viewer,
        kPassword, vessels);
    if (!added)
        return 0;
    Result<pg::Rows> id =
        db.query("SELECT id FROM quorvel.office_user WHERE name = $1", {name.toUtf8()});
    return id && id->count() == 1 ? int(id->integer(0, 0)) : 0;
}

} // namespace fleetdata
