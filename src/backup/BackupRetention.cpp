#include "backup/BackupRetention.h"

#include "backup/ArchiveVolumes.h"
#include "backup/BackupArchiveName.h"

#include <QDir>
#include <algorithm>

QStringList removeOldArchives(const QString& folder, const QString& vesselName, int keep) {
    struct Dated {
        QDate date;
        QString name;
    };
    QList<Dated> archives;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*") + kBackupArchiveSuffix},
                                             QDir::Files | QDir::CaseSensitive)) {
        if (const QDate date = backupArchiveDate(name, vesselName); date.isValid())
            archives.append({date, name});
    }
    // Names sort "10-3" before "9-3": the order comes from the dates themselves.
    std::sort(archives.begin(), archives.end(),
              [](const Dated& a, const Dated& b) { return a.date > b.date; });
    QStringList removed;
    for (qsizetype i = std::max(keep, 0); i < archives.size(); ++i) {
        const QString path = dir.filePath(archives[i].name);
        if (removeArchiveFiles(path))
            removed << path;
    }
    return removed;
}
