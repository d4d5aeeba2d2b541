/*
 * Reads the fleet page's rows: one per vessel the user sees, with counts and the last chain
 * verdict. Outdated counts are recounted first. Then one query sums each vessel's per-day job and
 * certificate counts over today's due windows and sorts them worst first.
 */
#include "office/FleetSummary.h"

#include "office/JobConditions.h"
#include "office/VesselCounts.h"

namespace office {

Result<QList<VesselSummary>> fleetSummary(pg::Connection& db, const OfficeUser& user,
                                          const QDate& today) {
    // A failing recount ends the call before the read.
    if (Status status = recountOutdated(db, user); !status)
        return status;
    SqlText sql;
    const DueWindows due = dueWindows(today);
    const QByteArray soonFrom = sql.bind(due.soonFrom.toString(Qt::ISODate));
    const QByteArray soonUntil = sql.bind(due.soonUntil.toString(Qt::ISODate));
    const QByteArray certificatesUntil = sql.bind(due.certificatesUntil.toString(Qt::ISODate));
    // The day's counts summed from the jobs per due date: a vessel's days up to the last
    // that counts, a few hundred rows at most.
    static_assert(kCertificateDays >= kDueSoonDays, "the certificates' window is the longest");
    // Overdue adds hours_overdue to the jobs due before soonFrom. Due soon counts from soonFrom up
    // to soonUntil, and certificates from soonFrom up to certificatesUntil; the upper ends are
    // exclusive. A vessel without a vessel_count row is left out by the inner join. No chain_state
    // row, or another verdict, gives NULL.
    const QByteArray text =
        "SELECT v.id, v.name, n.hours_overdue + coalesce(d.overdue, 0),"
        " coalesce(d.due_soon, 0), coalesce(d.certificates, 0),"
        " coalesce(to_char(v.last_package_at AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), ''),"
        " v.last_package_at IS NULL OR v.last_package_at < now() - " +
        sql.bind(qint64(kSilentDays)) +
        "::integer * interval '1 day',"
        " CASE c.verdict WHEN 'verified' THEN true WHEN 'broken' THEN false END"
        " FROM quorvel.vessel v JOIN quorvel.vessel_count n ON n.vessel_id = v.id"
        " CROSS JOIN LATERAL (SELECT sum(jobs) FILTER (WHERE due < " +
        soonFrom + ")::bigint AS overdue, sum(jobs) FILTER (WHERE due >= " + soonFrom +
        " AND due < " + soonUntil +
        ")::bigint AS due_soon, sum(certificates) FILTER (WHERE due >= " + soonFrom +
        " AND due < " + certificatesUntil +
        ")::bigint AS certificates FROM quorvel.vessel_due_day WHERE vessel_id = v.id AND due < " +
        certificatesUntil +
        ") d"
        " LEFT JOIN quorvel.chain_state c ON c.vessel_id = v.id WHERE " +
        seenVessels(sql, user, "v.id") + " ORDER BY 3 DESC, 5 DESC, 4 DESC, v.name";
    // ORDER BY uses output positions: 3 is overdue, 5 certificates and 4 due soon.
    Result<pg::Rows> rows = db.query(text, sql.params());
    if (!rows)
        return rows.status();
    QList<VesselSummary> fleet;
    for (int row = 0; row < rows->count(); ++row) {
        // Booleans arrive as text, with "t" for true.
        VesselSummary vessel{int(rows->integer(row, 0)),
                             rows->text(row, 1),
                             rows->integer(row, 2),
                             rows->integer(row, 3),
                             rows->integer(row, 4),
                             rows->text(row, 5),
                             rows->text(row, 6) == QLatin1String("t"),
                             std::nullopt};
        // A NULL verdict leaves chainVerified empty.
        if (!rows->isNull(row, 7))
            vessel.chainVerified = rows->text(row, 7) == QLatin1String("t");
        fleet << vessel;
    }
    return fleet;
}

} // namespace office
