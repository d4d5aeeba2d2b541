/*
 * Re-checks a vessel's journal hash chain from what the office database holds. Walk goes through
 * each identity and generation in order of first Seq, reads its rows in slices, and chains every
 * hashed row from the row before it or from a snapshot head. It then compares the head kept on the
 * vessel row. The first break found stops the walk. verifyVesselChain stores the result, except
 * that a stored Broken is never replaced by a better verdict.
 */
#include "office/ChainVerify.h"

#include "data/ChainHash.h"

#include <QMap>

namespace office {

namespace {

// Rows are read in slices of this many, so that a vessel's whole record is never in memory.
constexpr int kSliceRows = 5000;

// One identity and generation pair; the chain is walked separately within each pair.
struct Generation {
    QByteArray identity;
    qint64 generation = 0;
};

// Keeps SQL NULL apart from empty text: NULL becomes nullopt, and empty text becomes an empty
// array.
std::optional<QByteArray> nullable(const pg::Rows& rows, int row, int column) {
    if (rows.isNull(row, column))
        return std::nullopt;
    return rows.text(row, column).toUtf8();
}

class Walk {
public:
    Walk(pg::Connection& db, int vesselId) : m_db(db), m_vessel(pg::number(vesselId)) {}

    // Generations are ordered by their smallest Seq. The held head is checked only when no
    // generation broke.
    Status run() {
        Result<pg::Rows> generations = m_db.query(
            "SELECT identity, generation FROM quorvel.journal WHERE vessel_id = $1 GROUP BY"
            " identity, generation ORDER BY min(seq), generation",
            {m_vessel});
        if (!generations)
            return generations.status();
        for (int row = 0; row < generations->count() && !m_broken; ++row) {
            if (Status status = walkGeneration(
                    {generations->text(row, 0).toUtf8(), generations->integer(row, 1)});
                !status)
                return status;
        }
        return m_broken ? Status::success() : checkHeldHead();
    }

    // `checkedAt` is left empty because the database sets it when the state is recorded. Unchecked
    // means no row had its hash actually compared, even if rows were read.
    ChainState found() const {
        if (m_broken)
            return {ChainVerdict::Broken, m_brokenAt, {}, m_reason};
        if (m_checked == 0)
            return {ChainVerdict::Unchecked,
                    m_lastSeq,
                    {},
                    QStringLiteral("No journal row the "
                                   "office holds carries "
                                   "a chain hash.")};
        return {ChainVerdict::Verified,
                m_lastSeq,
                {},
                QStringLiteral("%1 journal rows fit the chain, up to Seq %2.")
                    .arg(m_checked)
                    .arg(m_lastSeq)};
    }

private:
    // The heads snapshots of this generation brought, by their Seq.
    Status snapshotHeads(const Generation& generation) {
        // The map is rebuilt for each generation. An empty head is let through only at `last_seq`
        // 0, which step reads as a chain with nothing before it.
        m_snapshotHeads.clear();
        Result<pg::Rows> heads = m_db.query(
            "SELECT DISTINCT last_seq, chain_head FROM quorvel.package WHERE vessel_id = $1 AND"
            " identity = $2 AND generation = $3 AND kind = 'snapshot' AND"
            " (chain_head <> '' OR last_seq = 0)",
            {m_vessel, generation.identity, pg::number(generation.generation)});
        if (!heads)
            return heads.status();
        for (int row = 0; row < heads->count(); ++row)
            m_snapshotHeads.insert(heads->integer(row, 0), heads->text(row, 1).toUtf8());
        return Status::success();
    }

    Status walkGeneration(const Generation& generation) {
        if (Status status = snapshotHeads(generation); !status)
            return status;
        // Reset so that the first row of a generation is never chained to the last row of the one
        // before.
        m_previousSeq = -1;
        m_previousKnown = false;
        // Pages by Seq, starting after -1. For example, 12000 rows come back in slices of 5000,
        // 5000 and 2000, and the short slice ends the loop. With exactly 10000 rows, a third query
        // returns none and ends it.
        for (qint64 after = -1;;) {
            Result<pg::Rows> rows = m_db.query(
                "SELECT seq, at, user_name, tx_id, table_name, row_key, op, before_text,"
                " after_text, hash FROM quorvel.journal WHERE vessel_id = $1 AND identity = $2"
                " AND generation = $3 AND seq > $4 ORDER BY seq LIMIT " +
                    pg::number(kSliceRows),
                {m_vessel, generation.identity, pg::number(generation.generation),
                 pg::number(after)});
            if (!rows)
                return rows.status();
            for (int row = 0; row < rows->count() && !m_broken; ++row)
                step(*rows, row);
            if (m_broken || rows->count() < kSliceRows)
                return Status::success();
            after = rows->integer(rows->count() - 1, 0);
        }
    }

    // Builds the row content that is hashed, in column order. `m_lastSeq` is updated before any
    // check, so it names the last row read.
    void step(const pg::Rows& rows, int row) {
        const journal::ChainedRow content{
            rows.integer(row, 0),       rows.text(row, 1).toUtf8(), rows.text(row, 2).toUtf8(),
            rows.integer(row, 3),       rows.text(row, 4).toUtf8(), nullable(rows, row, 5),
            rows.text(row, 6).toUtf8(), nullable(rows, row, 7),     nullable(rows, row, 8)};
        const qint64 seq = content.seq;
        m_lastSeq = seq;
        const std::optional<QByteArray> hash = nullable(rows, row, 9);
        // What the row follows: the row before it, or the head of a snapshot that ended
        // just before it.
        std::optional<QByteArray> previous;
        bool known = false;
        // With the row just before it, the row is checked only if that row had a hash. After a
        // gap, a snapshot head ending at seq-1 supplies the previous hash. Otherwise a hashed row
        // after a hashed one breaks the chain. For example, hashed rows 5, 6 and 8 with no
        // snapshot at 7 break at 8.
        if (m_previousSeq == seq - 1) {
            known = m_previousKnown;
            previous = m_previousHash;
        } else if (m_snapshotHeads.contains(seq - 1)) {
            known = true;
            const QByteArray head = m_snapshotHeads.value(seq - 1);
            previous = head.isEmpty() ? std::nullopt : std::optional<QByteArray>(head);
        } else if (m_previousKnown && hash) {
            return breakAt(seq, QStringLiteral("the rows before Seq %1 are missing.").arg(seq));
        }
        m_previousSeq = seq;
        // A row without a hash makes the next row unchecked. The first hashed row after it is
        // taken as a new start, and the rows after that are checked against it.
        m_previousKnown = hash.has_value();
        m_previousHash = hash;
        if (!hash)
            return; // sent before ships sent hashes
        if (known) {
            ++m_checked;
            if (journal::chainHash(previous, content) != *hash)
                return breakAt(seq, QStringLiteral("the row Seq %1 does not fit the chain: it "
                                                   "was changed, or a row before it was "
                                                   "removed or put in.")
                                        .arg(seq));
        }
        // Runs even for rows that could not be chained, so a snapshot head always has to match the
        // row at its own Seq.
        if (m_snapshotHeads.contains(seq) && m_snapshotHeads.value(seq) != *hash)
            breakAt(seq, QStringLiteral("the row Seq %1 is not the head a snapshot brought "
                                        "for it.")
                             .arg(seq));
    }

    // The head kept with the vessel is the hash of the row at its Seq, or the head of the
    // snapshot that ended there: rows cut off at the end show here.
    Status checkHeldHead() {
        // Finds nothing when the vessel has no head, and then there is nothing to check. Otherwise
        // the head must equal the journal hash at `last_seq`, or else the snapshot head there.
        // When neither exists it is compared with empty text and breaks.
        Result<pg::Rows> head = m_db.query(
            "SELECT v.last_seq, v.chain_head, coalesce((SELECT j.hash FROM quorvel.journal j"
            " WHERE j.vessel_id = v.id AND j.identity = v.identity AND j.generation ="
            " v.generation AND j.seq = v.last_seq), (SELECT p.chain_head FROM quorvel.package p"
            " WHERE p.vessel_id = v.id AND p.identity = v.identity AND p.generation ="
            " v.generation AND p.last_seq = v.last_seq AND p.kind = 'snapshot' LIMIT 1), '')"
            " FROM quorvel.vessel v WHERE v.id = $1 AND v.chain_head <> ''",
            {m_vessel});
        if (!head)
            return head.status();
        if (head->count() > 0 && head->text(0, 1) != head->text(0, 2))
            breakAt(head->integer(0, 0),
                    QStringLiteral("the office's head is Seq %1, but the row it names is "
                                   "missing or does not fit it.")
                        .arg(head->integer(0, 0)));
        return Status::success();
    }

    // The loops stop as soon as `m_broken` is set, so the first break found is the one reported.
    void breakAt(qint64 seq, const QString& reason) {
        m_broken = true;
        m_brokenAt = seq;
        m_reason = reason;
    }

    pg::Connection& m_db;
    QByteArray m_vessel;
    QMap<qint64, QByteArray> m_snapshotHeads;
    qint64 m_previousSeq = -1;
    bool m_previousKnown = false;
    std::optional<QByteArray> m_previousHash;
    qint64 m_checked = 0, m_lastSeq = 0;
    bool m_broken = false;
    qint64 m_brokenAt = 0;
    QString m_reason;
};

} // namespace

// Reads the stored state first so that an earlier break is kept. If the new walk finds no break,
// the stored Broken state is returned and nothing is written. In every other case the new state is
// recorded and read back, so the caller gets the time the database stored.
Result<ChainState> verifyVesselChain(pg::Connection& db, int vesselId) {
    Result<ChainState> before = chainStateOf(db, vesselId);
    if (!before)
        return before.status();
    Walk walk(db, vesselId);
    if (Status status = walk.run(); !status)
        return status;
    ChainState state = walk.found();
    if (state.verdict != ChainVerdict::Broken && before->verdict == ChainVerdict::Broken)
        return *before;
    if (Status status = recordChainState(db, vesselId, state); !status)
        return status;
    return chainStateOf(db, vesselId);
}

} // namespace office
