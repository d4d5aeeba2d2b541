/*
 * Picks a scratch folder for a database snapshot, trying the places in the given order and
 * collecting a reason for each place that is refused, for the error message.
 */
#include "backup/SnapshotScratch.h"

#include "data/RunScratch.h"

#include <QDir>
#include <QStorageInfo>

qint64 freeBytesOf(const QString& folder) {
    return QStorageInfo(folder).bytesAvailable();
}

std::unique_ptr<QTemporaryDir> makeSnapshotScratch(const QStringList& places, qint64 size,
                                                   const FreeSpace& freeSpace, QString* error) {
    QStringList reasons;
    for (const QString& place : places) {
        // The free-space measure is passed in by the caller; a place with exactly size bytes free
        // is accepted.
        if (freeSpace(place) < size) {
            reasons << QStringLiteral("\"%1\" has no room for %2 bytes").arg(place).arg(size);
            continue;
        }
        auto scratch = std::make_unique<QTemporaryDir>(
            QDir(place).filePath(runscratch::pattern(QStringLiteral(".quorvel-backup-"))));
        if (scratch->isValid())
            return scratch;
        reasons << QStringLiteral("\"%1\": %2").arg(place, scratch->errorString());
    }
    *error = QStringLiteral("No place for the database's snapshot: %1.")
                 .arg(reasons.join(QStringLiteral("; ")));
    // With an empty list of places, the error names no reasons.
    return nullptr;
}
