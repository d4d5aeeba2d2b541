#include "office/FleetSummary.h"

#include "office/JobConditions.h"

namespace office {

namespace {

QByteArray stale(SqlText& sql, const OfficeUser& user, const QDate& today) {
    return "SELECT v.id FROM quorvel.vessel v LEFT JOIN quorvel.vessel_summary s"
           " ON s.vessel_id = v.id WHERE " +
           seenVessels(sql, user, "v.id") + " AND (s.vessel_id IS NULL OR s.day <> " +
           sql.bind(today.toString(Qt::ISODate)) +
           "::date OR s.generation <> v.generation OR s.last_seq <> v.last_seq)";
}

// One statement, so that the counts and the Seq they are kept with come from one snapshot
// even while a package is being applied.
Status summarize(pg::Connection& db, qint64 vesselId, const QDate& today) {
    SqlText sql;
    const QByteArray vessel = sql.bind(vesselId);
    const QByteArray jobs =
        "SELECT count(*) FROM quorvel.\"Jobber\" j WHERE j.vessel_id = " + vessel + " AND ";
    const QByteArray text =
        "INSERT INTO quorvel.vessel_summary AS s (vessel_id, day, generation, last_seq,"
        " overdue, due_soon, certificates) SELECT v.id, " +
        sql.bind(today.toString(Qt::ISODate)) +
        "::date, v.generation, v.last_seq, (SELECT count(*) FROM " +
        overdueJobs(sql, today, "vessel_id = " + vessel) + " o), (" + jobs + dueSoon(sql, today) +
        "), (" + jobs + certificateExpiring(sql, today) +
        ") FROM quorvel.vessel v WHERE v.id = " + vessel +
        " ON CONFLICT (vessel_id) DO UPDATE SET day = excluded.day,"
        " generation = excluded.generation, last_seq = excluded.last_seq,"
        " overdue = excluded.overdue, due_soon = excluded.due_soon,"
        " certificates = excluded.certificates";
    return db.run(text, sql.params());
}

} // namespace

Result<QList<VesselSummary>> fleetSummary(pg::Connection& db, const OfficeUser& user,
                                          const QDate& today) {
    SqlText staleSql;
    Result<pg::Rows> outdated = db.query(stale(staleSql, user, today), staleSql.params());
    if (!outdated)
        return outdated.status();
    for (int row = 0; row < outdated->count(); ++row) {
        if (Status status = summarize(db, outdated->integer(row, 0), today); !status)
            return status;
    }
    SqlText sql;
    const QByteArray text =
        "SELECT v.id, v.name, s.overdue, s.due_soon, s.certificates,"
        " coalesce(to_char(v.last_package_at AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), ''),"
        " v.last_package_at IS NULL OR v.last_package_at < now() - " +
        sql.bind(qint64(kSilentDays)) +
        "::integer * interval '1 day',"
        " CASE c.verdict WHEN 'verified' THEN true WHEN 'broken' THEN false END"
        " FROM quorvel.vessel v JOIN quorvel.vessel_summary s ON s.vessel_id = v.id"
        " LEFT JOIN quorvel.chain_state c ON c.vessel_id = v.id WHERE " +
        seenVessels(sql, user, "v.id") +
        " ORDER BY s.overdue DESC, s.certificates DESC, s.due_soon DESC, v.name";
    Result<pg::Rows> rows = db.query(text, sql.params());
    if (!rows)
        return rows.status();
    QList<VesselSummary> fleet;
    for (int row = 0; row < rows->count(); ++row) {
        VesselSummary vessel{int(rows->integer(row, 0)),
                             rows->text(row, 1),
                             rows->integer(row, 2),
                             rows->integer(row, 3),
                             rows->integer(row, 4),
                             rows->text(row, 5),
                             rows->text(row, 6) == QLatin1String("t"),
                             std::nullopt};
        if (!rows->isNull(row, 7))
            vessel.chainVerified = rows->text(row, 7) == QLatin1String("t");
        fleet << vessel;
    }
    return fleet;
}

} // namespace office
