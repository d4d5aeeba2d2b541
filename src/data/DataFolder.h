#pragma once

#include <QString>

// Where the database and settings live: the --data-dir option when given; else the
// program's own folder when it is writable or already holds a Quorvel.db; else the
// platform's application data folder of Quorvel.
struct DataFolder {
    QString path;
    // The Quorvel.mdb that start-up takes over when `path` holds no Quorvel.db yet: the
    // data folder's own, or one left in a read-only program folder.
    QString legacySource;
};

// The data folder of this run, by that rule, for the program and every tool alike: a tool
// finds the folder the program beside it uses.
DataFolder resolveDataFolder(const QString& commandLineDir);

// The same choice, given whether the program folder is writable and the user's data folder.
DataFolder chooseDataFolder(const QString& commandLineDir, const QString& programDir,
                            bool programDirWritable, const QString& userDataDir);

// The folder of the Quorvel program: the running executable's own when the program lies
// there (the program itself, or a tool installed beside it); for a tool run from the build
// tree, `buildProgramDir`, where the build put the program.
QString chooseProgramFolder(const QString& ownDir, const QString& buildDir,
                            const QString& buildProgramDir);

// The platform's application data folder of the organisation and program "Quorvel",
// whatever the running executable is called (~/.local/share/Quorvel/Quorvel on Linux).
QString userDataFolder();

// File names inside the data folder.
// Where an installed program's own files lie: ../share/quorvel from its folder.
QString installedShareFolder(const QString& programDir);

QString databaseFile(const QString& dataFolder);       // Quorvel.db
QString legacyDatabaseFile(const QString& dataFolder); // Quorvel.mdb
