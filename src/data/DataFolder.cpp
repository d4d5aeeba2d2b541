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

QString resolveDataFolder(const QString& commandLineDir, const QString& programDir) {
    if (!commandLineDir.isEmpty())
        return QDir(commandLineDir).absolutePath();
    const QFileInfo program(programDir);
    const bool holdsDatabase = QFileInfo::exists(databaseFile(programDir)) ||
                               QFileInfo::exists(legacyDatabaseFile(programDir));
    if (holdsDatabase || program.isWritable())
        return program.absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
