#pragma once

#include <QString>

// Where the database and settings live: the --data-dir option when given; else the
// program's own folder when it is writable or already holds a database; else the
// platform's application data folder.
QString resolveDataFolder(const QString& commandLineDir, const QString& programDir);

// File names inside the data folder.
QString databaseFile(const QString& dataFolder);       // Quorvel.db
QString legacyDatabaseFile(const QString& dataFolder); // Quorvel.mdb
