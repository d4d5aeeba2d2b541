#pragma once

#include "data/Status.h"

#include <QLockFile>
#include <QString>

// One running copy per data folder: Quorvel.lock in the folder, held while the program
// (or a tool that replaces the database) runs. A copy that crashed leaves a lock naming
// a process that is gone, which the next copy takes over.
class DataFolderLock {
public:
    explicit DataFolderLock(const QString& dataFolder);

    // Fails, naming the folder, when another running copy holds the lock.
    Status acquire();

private:
    QString m_folder;
    QLockFile m_lock;
};
