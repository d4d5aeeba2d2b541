#pragma once

#include "office/Pg.h"

#include <QList>

namespace office {

// What the office holds of one generation of a vessel's register: the journal rows kept
// and the Seqs missing between them that no snapshot accounts for.
struct GenerationCheck {
    QString identity;
    int generation = 0;
    qint64 rows = 0, firstSeq = 0, lastSeq = 0;
    QList<QPair<qint64, qint64>> missing; // inclusive Seq ranges
};

// Checks the journal rows held for the vessel, generation by generation. Rows follow a
// snapshot from its last Seq on; a Seq missing elsewhere is a hole in the record.
Result<QList<GenerationCheck>> checkJournal(pg::Connection& db, int vesselId);

} // namespace office
