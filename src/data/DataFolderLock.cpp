#include "data/DataFolderLock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : m_folder(dataFolder), m_lock(QDir(dataFolder).filePath(QStringLiteral("Quorvel.lock"))) {
    // The program runs for days: only a lock whose process is gone is stale, never an old one.
    m_lock.setStaleLockTime(0);
}

Status DataFolderLock::acquire() {
    if (m_lock.tryLock(0))
        return Status::success();
    const QString folder = QDir::toNativeSeparators(m_folder);
    if (m_lock.error() == QLockFile::LockFailedError)
        return Status::failure(
            QStringLiteral("Quorvel is already open on the data folder %1.\n\nUse the window "
                           "that is open, or close it before starting Quorvel again.")
                .arg(folder));
    return Status::failure(
        QStringLiteral("The data folder %1 cannot be locked for this copy of Quorvel.")
            .arg(folder));
}
