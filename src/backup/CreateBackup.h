#pragma once

#include "backup/ArchiveHooks.h"
#include "data/Status.h"

#include <QDate>
#include <QString>

class TDataForm;

// Volume size of database archives: one volume for any realistic register.
inline constexpr qint32 kBackupMaxSize = 999474560;

// What a backup run produced.
struct BackupOutcome {
    QString archivePath; // the archive written, when the run succeeded
    bool cancelled = false;
};

// Writes a snapshot of the open database into `destinationFolder` under the dated archive
// name of `vesselName`, stored under the database file's name. The archive and its volumes
// are written under names of this run's own, synced, and take their real names only when
// complete, so a failed or cancelled run leaves any earlier archive of the day as it was and
// of two runs at once the last to finish leaves its whole archive. The database
// stays open and usable throughout.
Status createBackup(const TDataForm& data, const QString& destinationFolder,
                    const QString& vesselName, const QDate& date, const ArchiveHooks& hooks,
                    BackupOutcome* outcome);
