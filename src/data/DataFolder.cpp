#include "data/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString databaseFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Quorvel.db"));
}

QString legacyDatabaseFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Quorvel.mdb"));
}

DataFolder chooseDataFolder(const QString& commandLineDir, const QString& programDir,
                            bool programDirWritable, const QString& userDataDir) {
    if (!commandLineDir.isEmpty()) {
        const QString path = QDir(commandLineDir).absolutePath();
        return {path, legacyDatabaseFile(path)};
    }
    const QString program = QDir(programDir).absolutePath();
    if (programDirWritable || QFileInfo::exists(databaseFile(program)))
        return {program, legacyDatabaseFile(program)};
    // A read-only program folder cannot take the imported database; a Quorvel.mdb lying
    // there is taken over into the user's own folder.
    const QString ownMdb = legacyDatabaseFile(userDataDir);
    const QString programMdb = legacyDatabaseFile(program);
    return {userDataDir,
            QFileInfo::exists(ownMdb) || !QFileInfo::exists(programMdb) ? ownMdb : programMdb};
}

DataFolder resolveDataFolder(const QString& commandLineDir, const QString& programDir) {
    return chooseDataFolder(commandLineDir, programDir, QFileInfo(programDir).isWritable(),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
