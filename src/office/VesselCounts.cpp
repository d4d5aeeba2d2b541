/*
 * Keeps per-vessel counts up to date: jobs and certificates per due day, and the number of jobs
 * overdue by hours, stamped with the vessel's generation and last_seq at the time of counting.
 * outdated finds vessels whose stamp is missing or differs from the vessel's; recountOutdated
 * takes those among the vessels the user sees and recounts each in its own transaction, after
 * asking again with the vessel's row locked. recountLocked expects that lock and transaction to be
 * held.
 */
#include "office/VesselCounts.h"

#include "office/JobConditions.h"

namespace office {

namespace {

// The vessel's id where its counts are missing or older than its register.
QByteArray outdated(const QByteArray& vessels) {
    // `vessels` is a condition on v; the LEFT JOIN makes a vessel never counted, with no count
    // row, outdated too.
    return "SELECT v.id FROM quorvel.vessel v LEFT JOIN quorvel.vessel_count c"
           " ON c.vessel_id = v.id WHERE " +
           vessels +
           " AND (c.vessel_id IS NULL OR c.generation <> v.generation"
           " OR c.last_seq <> v.last_seq)";
}

} // namespace

Status recountLocked(pg::Connection& db, qint64 vesselId) {
    const pg::Params vessel = {pg::number(vesselId)};
    if (Status status = db.run("DELETE FROM quorvel.vessel_due_day WHERE vessel_id = $1", vessel);
        !status)
        return status;
    // One row per due date, counting all calendar jobs and, among them, those certificateJob picks
    // out.
    if (Status status = db.run("INSERT INTO quorvel.vessel_due_day (vessel_id, due, jobs,"
                               " certificates) SELECT j.vessel_id, j.\"ForfDato\", count(*),"
                               " count(*) FILTER (WHERE " +
                                   certificateJob() +
                                   ") FROM quorvel.\"Jobber\" j WHERE j.vessel_id = $1 AND " +
                                   calendarJob() + " GROUP BY j.vessel_id, j.\"ForfDato\"",
                               vessel);
        !status)
        return status;
    // The upsert stores the vessel's current stamp with the count, so outdated stops listing the
    // vessel until its register changes again.
    return db.run("INSERT INTO quorvel.vessel_count (vessel_id, generation, last_seq,"
                  " hours_overdue) SELECT v.id, v.generation, v.last_seq, (SELECT count(*) FROM (" +
                      overdueByHours("vessel_id = $1") +
                      ") o) FROM quorvel.vessel v WHERE v.id = $1"
                      " ON CONFLICT (vessel_id) DO UPDATE SET generation = excluded.generation,"
                      " last_seq = excluded.last_seq, hours_overdue = excluded.hours_overdue",
                  vessel);
}

Status recountOutdated(pg::Connection& db, const OfficeUser& user) {
    SqlText sql;
    // seenVessels binds its values into `sql`, whose params go with the query.
    Result<pg::Rows> stale = db.query(outdated(seenVessels(sql, user, "v.id")), sql.params());
    if (!stale)
        return stale.status();
    for (int row = 0; row < stale->count(); ++row) {
        const qint64 vesselId = stale->integer(row, 0);
        // One transaction per vessel: a failure stops the loop, while vessels recounted before it
        // stay committed.
        if (Status status = pg::inTransaction(
                db,
                [&]() -> Status {
                    // Asked again under the lock: another reader or a package may have
                    // recounted it meanwhile.
                    SqlText locked;
                    // FOR UPDATE OF v locks the vessel row until commit; a concurrent recount
                    // waits, then finds the stamp fresh and no row.
                    Result<pg::Rows> still =
                        db.query(outdated("v.id = " + locked.bind(vesselId)) + " FOR UPDATE OF v",
                                 locked.params());
                    if (!still)
                        return still.status();
                    return still->count() == 0 ? Status::success() : recountLocked(db, vesselId);
                });
            !status)
            return status;
    }
    return Status::success();
}

} // namespace office
