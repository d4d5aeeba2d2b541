/*
 * Lists the vessel's archives in a folder by the date in their names and orders them with the one
 * just written first, then newest first. It removes every archive past the kept count together
 * with its volumes, collecting the removed paths and the reasons for failures.
 */
#include "backup/BackupRetention.h"

#include "backup/ArchiveVolumes.h"
#include "backup/BackupArchiveName.h"

#include <QDir>
#include <algorithm>

RetentionOutcome removeOldArchives(const QString& folder, const QString& vesselName, int keep,
                                   const QString& current) {
    struct Dated {
        QDate date;
        QString name;
    };
    QList<Dated> archives;
    const QDir dir(folder);
    // Listing is case sensitive, and names that are not this vessel's archive form are skipped.
    for (const QString& name : dir.entryList({QStringLiteral("*") + kBackupArchiveSuffix},
                                             QDir::Files | QDir::CaseSensitive)) {
        if (const QDate date = backupArchiveDate(name, vesselName); date.isValid())
            archives.append({date, name});
    }
    // The archive just written first, whatever its date; then by the dates themselves, as
    // names sort "10-3" before "9-3".
    std::sort(archives.begin(), archives.end(), [&current](const Dated& a, const Dated& b) {
        if ((a.name == current) != (b.name == current))
            return a.name == current;
        return a.date > b.date;
    });
    RetentionOutcome outcome;
    // A keep below 1 counts as 1. For example, with keep 3 and five archives, those at indexes 3
    // and 4 are removed.
    for (qsizetype i = std::max(keep, 1); i < archives.size(); ++i) {
        const QString path = dir.filePath(archives[i].name);
        if (QString error; removeArchiveFiles(path, &error))
            outcome.removed << path;
        else
            outcome.failed << error;
    }
    return outcome;
}
