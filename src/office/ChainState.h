#pragma once

#include "office/Pg.h"

// What the office last found of a vessel's journal chain: whether the rows it holds, and the
// packages it was sent, chain from the heads it keeps. A ship that rewrote its chain (every
// row re-hashed by someone holding the file) no longer chains from the head held ashore.
namespace office {

enum class ChainVerdict {
    Unchecked, // never checked, or nothing hashed is held yet
    Verified,  // every hashed row held fits, up to checkedSeq
    Broken,    // a row or a package did not fit: checkedSeq is the first Seq that did not
};

struct ChainState {
    ChainVerdict verdict = ChainVerdict::Unchecked;
    qint64 checkedSeq = 0;
    QString checkedAt; // ISO 8601 UTC, "" when never checked
    QString detail;    // what was found, in words
};

Result<ChainState> chainStateOf(pg::Connection& db, int vesselId);

// Keeps what a check found, checked now.
Status recordChainState(pg::Connection& db, int vesselId, const ChainState& state);

// A package that chained from the held head up to `seq`: Verified, unless a break was found
// before, which stays until it is looked into.
Status recordChainFits(pg::Connection& db, int vesselId, qint64 seq);

} // namespace office
