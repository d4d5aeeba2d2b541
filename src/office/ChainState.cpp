/*
 * Reads and writes one row per vessel in `quorvel.chain_state`, and converts between ChainVerdict
 * and the words stored in that row. Both writes insert the row or update the existing one, and
 * both set `checked_at` from the database clock. recordChainFits never turns a stored Broken
 * verdict back into Verified.
 */
#include "office/ChainState.h"

namespace office {

namespace {

// Unchecked, and any value not named in the switch, is stored as "unchecked".
const char* verdictText(ChainVerdict verdict) {
    switch (verdict) {
    case ChainVerdict::Verified:
        return "verified";
    case ChainVerdict::Broken:
        return "broken";
    case ChainVerdict::Unchecked:
        break;
    }
    return "unchecked";
}

// Any text other than the two known words reads back as Unchecked, so an unexpected value is never
// taken as verified.
ChainVerdict verdictOf(const QString& text) {
    if (text == QLatin1String("verified"))
        return ChainVerdict::Verified;
    if (text == QLatin1String("broken"))
        return ChainVerdict::Broken;
    return ChainVerdict::Unchecked;
}

} // namespace

Result<ChainState> chainStateOf(pg::Connection& db, int vesselId) {
    // The check time is formatted in SQL as UTC text ending in "Z", so the caller never handles
    // time zones.
    Result<pg::Rows> rows = db.query(
        "SELECT verdict, checked_seq, to_char(checked_at AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), detail FROM quorvel.chain_state WHERE vessel_id = $1",
        {pg::number(vesselId)});
    if (!rows)
        return rows.status();
    // A vessel never checked has no row and gets the default state: Unchecked, Seq 0 and empty
    // texts.
    if (rows->count() == 0)
        return ChainState{};
    return ChainState{verdictOf(rows->text(0, 0)), rows->integer(0, 1), rows->text(0, 2),
                      rows->text(0, 3)};
}

Status recordChainState(pg::Connection& db, int vesselId, const ChainState& state) {
    // `state.checkedAt` is ignored; the stored time is always the database's now().
    return db.run("INSERT INTO quorvel.chain_state (vessel_id, verdict, checked_seq, checked_at,"
                  " detail) VALUES ($1, $2, $3, now(), $4) ON CONFLICT (vessel_id) DO UPDATE"
                  " SET verdict = excluded.verdict, checked_seq = excluded.checked_seq,"
                  " checked_at = excluded.checked_at, detail = excluded.detail",
                  {pg::number(vesselId), verdictText(state.verdict), pg::number(state.checkedSeq),
                   state.detail.isEmpty() ? QByteArray("") : state.detail.toUtf8()});
}

// The WHERE on the update keeps a stored break. For example, with Broken stored at Seq 40, a
// package that fits up to Seq 60 leaves the row unchanged. When no row exists yet, the insert
// still writes Verified.
Status recordChainFits(pg::Connection& db, int vesselId, qint64 seq) {
    return db.run(
        "INSERT INTO quorvel.chain_state (vessel_id, verdict, checked_seq, checked_at,"
        " detail) VALUES ($1, 'verified', $2, now(), $3) ON CONFLICT (vessel_id) DO"
        " UPDATE SET verdict = excluded.verdict, checked_seq = excluded.checked_seq,"
        " checked_at = excluded.checked_at, detail = excluded.detail"
        " WHERE chain_state.verdict <> 'broken'",
        {pg::number(vesselId), pg::number(seq),
         QStringLiteral("The packages up to Seq %1 chain from the heads held.").arg(seq).toUtf8()});
}

} // namespace office
