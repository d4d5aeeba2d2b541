/*
 * Decides where the program's register lives. resolveDataFolder picks the program folder, which is
 * the build tree's program folder when running from a build without the executable beside it. It
 * then checks whether that folder is an installation and passes this, with the user's data folder,
 * to chooseDataFolder. That function returns the folder and the legacy .mdb path to import from.
 * The command-line folder comes first, then the program folder when writable or already holding
 * Quorvel.db, else the per-user folder.
 */
#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool holdsProgram(const QString& folder) {
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("quorvel.exe");
#else
    const QString program = QStringLiteral("quorvel");
#endif
    // A missing file is not executable either, so a folder without the program gives false.
    return QFileInfo(QDir(folder).filePath(program)).isExecutable();
}

bool isBelow(const QString& path, const QString& folder) {
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString inner = QDir::cleanPath(QDir(path).absolutePath());
    // Both paths are made absolute and cleaned; the appended slash keeps /a/bc from counting as
    // below /a/b.
    return inner == base || inner.startsWith(base + u'/');
}

} // namespace

QString installedShareFolder(const QString& programDir) {
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/quorvel")));
}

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
        // A folder given on the command line is used whether or not it is writable.
        return {path, legacyDatabaseFile(path)};
    }
    const QString program = QDir(programDir).absolutePath();
    // A read-only program folder that already holds Quorvel.db is still used.
    if (programDirWritable || QFileInfo::exists(databaseFile(program)))
        return {program, legacyDatabaseFile(program)};
    // A read-only program folder cannot take the imported database; a Quorvel.mdb lying
    // there is taken over into the user's own folder.
    const QString ownMdb = legacyDatabaseFile(userDataDir);
    const QString programMdb = legacyDatabaseFile(program);
    // The user's own .mdb wins; the program folder's is used only when the user has none and it
    // exists; with neither, the user's path is returned though no file is there.
    return {userDataDir,
            QFileInfo::exists(ownMdb) || !QFileInfo::exists(programMdb) ? ownMdb : programMdb};
}

QString chooseProgramFolder(const QString& ownDir, const QString& buildDir,
                            const QString& buildProgramDir) {
    // Keeps ownDir unless it lacks the executable, a build folder is known, ownDir lies inside it
    // and the build program folder holds the executable.
    if (holdsProgram(ownDir) || buildDir.isEmpty() || !isBelow(ownDir, buildDir) ||
        !holdsProgram(buildProgramDir))
        return ownDir;
    return buildProgramDir;
}

QString userDataFolder() {
    // The location is made of the application's names; a tool's own name must not count.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    return folder;
}

DataFolder resolveDataFolder(const QString& commandLineDir) {
#ifdef QUORVEL_BUILD_DIR
    const QString buildDir = QStringLiteral(QUORVEL_BUILD_DIR);
    const QString buildProgramDir = QStringLiteral(QUORVEL_PROGRAM_BUILD_DIR);
#else
    // Without the build-time definitions both stay empty, so chooseProgramFolder always keeps the
    // program's own folder.
    const QString buildDir;
    const QString buildProgramDir;
#endif
    const QString programDir =
        chooseProgramFolder(QCoreApplication::applicationDirPath(), buildDir, buildProgramDir);
    // An installed program keeps no register among the system's programs, even for a user
    // who may write there.
    const bool installed = QFileInfo(installedShareFolder(programDir)).isDir();
    return chooseDataFolder(commandLineDir, programDir,
                            !installed && QFileInfo(programDir).isWritable(), userDataFolder());
}
