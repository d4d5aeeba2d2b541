#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The free bytes of the file system that holds a folder.
using FreeSpace = std::function<qint64(const QString& folder)>;
qint64 freeBytesOf(const QString& folder);

// A new temporary folder (".quorvel-backup-XXXXXX") for a snapshot of `size` bytes in the
// first of `places` whose file system has room for it and that takes a new folder; null,
// with the reason, when none does.
std::unique_ptr<QTemporaryDir> makeSnapshotScratch(const QStringList& places, qint64 size,
                                                   const FreeSpace& freeSpace, QString* error);
