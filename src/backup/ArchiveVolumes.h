#pragma once

#include "backup/ArchiveFiles.h"

#include <QString>

// The archive files of ArchiveFiles.h for callers that hold Qt names.

// Removes the archive and all its volumes; false, with the file that stays and why in
// `error` when given, unless every one is gone.
bool removeArchiveFiles(const QString& archive, QString* error = nullptr);

// A new, empty file of this run's own beside `archive` to write it into, locked while
// `file` lives (see ArchiveFiles.h); `name` is empty, with the reason, when none can be made.
struct ArchiveReservation {
    quorvel::backup::ReservedArchive file;
    QString name;
};
ArchiveReservation reserveArchiveName(const QString& archive, QString* error);

// Gives the complete archive written as `written` the name `archive` with its volumes, the
// first volume last, and syncs the folder.
bool commitArchive(const QString& written, const QString& archive, QString* error);
