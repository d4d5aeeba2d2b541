#pragma once

#include <QString>

// Where the database and settings live: the --data-dir option when given; else the
// program's own folder when it is writable or already holds a Quorvel.db; else the
// platform's application data folder.
struct DataFolder {
    QString path;
    // The Quorvel.mdb that start-up takes over when `path` holds no Quorvel.db yet: the
    // data folder's own, or one left in a read-only program folder.
    QString legacySource;
};
DataFolder resolveDataFolder(const QString& commandLineDir, const QString& programDir);
// The same choice, given whether the program folder is writable and the user's data folder.
DataFolder chooseDataFolder(const QString& commandLineDir, const QString& programDir,
                            bool programDirWritable, const QString& userDataDir);

// File names inside the data folder.
QString databaseFile(const QString& dataFolder);       // Quorvel.db
QString legacyDatabaseFile(const QString& dataFolder); // Quorvel.mdb
