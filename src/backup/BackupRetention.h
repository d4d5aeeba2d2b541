#pragma once

#include <QString>
#include <QStringList>

// What a retention run did.
struct RetentionOutcome {
    QStringList removed; // archives removed with all their volumes
    QStringList failed;  // archives (or volumes) that could not be removed, with the reason
};

// Keeps `keep` archives of a vessel in `folder` and removes the others with all their
// volumes. The archive just written (`current`, a file name in `folder`) is always kept and
// counts as one (at least one is kept); the rest are kept newest first by the date in their
// names, so that archives dated later by a wrong clock never push out the one just written.
RetentionOutcome removeOldArchives(const QString& folder, const QString& vesselName, int keep,
                                   const QString& current);
