#pragma once

#include <QString>
#include <QStringList>

// The files of an archive on disk: the archive itself, then its volumes .002, .003, ...
// as far as they exist.
QStringList archiveVolumeFiles(const QString& archive);

// Removes the archive and all its volumes; answers whether every one is gone.
bool removeArchiveFiles(const QString& archive);

// Moves a complete archive written under `from` to `to` with its volumes, replacing an
// archive of that name and dropping volumes of it beyond the new one's. The first volume
// moves last, so the archive's name only ever stands for a whole archive.
bool moveArchiveFiles(const QString& from, const QString& to, QString* error);
