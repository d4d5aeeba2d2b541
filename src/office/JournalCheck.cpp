/*
 * For one vessel, finds every identity and generation it has journal rows or packages for, then
 * queries each generation's Seq gaps, giving one GenerationCheck per generation. A failure in any
 * query ends the whole check with that query's status.
 */
#include "office/JournalCheck.h"

namespace office {

Result<QList<GenerationCheck>> checkJournal(pg::Connection& db, int vesselId) {
    const pg::Params vessel = {pg::number(vesselId)};
    // The UNION ALL adds package generations with a NULL seq, so a generation held only as
    // packages still appears, with a count of 0 and first and last Seq coalesced to 0. Sorting
    // NULLS FIRST puts such generations first, then the rest by earliest Seq, with ties broken by
    // generation.
    Result<pg::Rows> generations = db.query(
        "SELECT identity, generation, count(seq), coalesce(min(seq), 0), coalesce(max(seq), 0)"
        " FROM (SELECT identity, generation, seq FROM quorvel.journal WHERE vessel_id = $1"
        " UNION ALL SELECT identity, generation, NULL FROM quorvel.package WHERE"
        " vessel_id = $1) AS held GROUP BY identity, generation ORDER BY min(seq) NULLS FIRST,"
        " generation",
        vessel);
    if (!generations)
        return generations.status();
    QList<GenerationCheck> checks;
    for (int row = 0; row < generations->count(); ++row) {
        // Fields follow the query's columns: identity, generation, rows held, then first and last
        // Seq; missing is filled below.
        GenerationCheck check{generations->text(row, 0),    int(generations->integer(row, 1)),
                              generations->integer(row, 2), generations->integer(row, 3),
                              generations->integer(row, 4), {}};
        // A row whose Seq does not follow the one before, unless a snapshot ended just
        // before it.
        Result<pg::Rows> holes = db.query(
            "SELECT coalesce(prev, 0) + 1, seq - 1 FROM (SELECT seq, lag(seq) OVER (ORDER BY seq)"
            " AS prev FROM quorvel.journal WHERE vessel_id = $1 AND identity = $2 AND"
            " generation = $3) AS r WHERE (prev IS NULL OR seq <> prev + 1) AND NOT EXISTS"
            " (SELECT 1 FROM quorvel.package p WHERE p.vessel_id = $1 AND p.identity = $2 AND"
            " p.generation = $3 AND p.kind = 'snapshot' AND p.last_seq = r.seq - 1) ORDER BY seq",
            vessel + pg::Params{check.identity.toUtf8(), pg::number(check.generation)});
        if (!holes)
            return holes.status();
        // Each hole is an inclusive range. Journal Seqs 3, 4 and 7 give 1..2 (the first row has no
        // prev) and 5..6, except where a snapshot of this generation ended at 2 or at 6.
        for (int hole = 0; hole < holes->count(); ++hole)
            check.missing.append({holes->integer(hole, 0), holes->integer(hole, 1)});
        checks << check;
    }
    return checks;
}

} // namespace office
