/*
 * Finds the program's shipped files, first beside the program and then in the installed share
 * folder. Copies the demo register into the demo's own folder only when no register is there yet.
 */
#include "app/SharedFiles.h"

#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shared {

QString fileIn(const QString& programDir, const QString& name) {
    const QDir program(programDir);
    const QString beside = program.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(installedShareFolder(programDir)).filePath(name);
}

QString file(const QString& name) {
    return fileIn(QCoreApplication::applicationDirPath(), name);
}

QString demoDataFolder() {
    // cleanPath folds the "..", so the demo folder ends up as a sibling of the user data folder.
    return QDir::cleanPath(userDataFolder() + QStringLiteral("/../QuorvelDemo"));
}

Status prepareDemoFolder(const QString& demoRegister, const QString& folder) {
    const QString target = databaseFile(folder);
    if (QFileInfo::exists(target))
        return Status::success();
    if (!QFileInfo::exists(demoRegister))
        return Status::failure(QStringLiteral("The demo register %1 is missing.")
                                   .arg(QDir::toNativeSeparators(demoRegister)));
    // Copied under a passing name, so that a copy cut short is never taken for a register.
    const QString part = target + QStringLiteral(".part");
    // A leftover from an earlier copy that was cut short is removed, since QFile::copy does not
    // overwrite an existing file.
    QFile::remove(part);
    if (!QDir().mkpath(folder) || !QFile::copy(demoRegister, part) ||
        !QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !QFile::rename(part, target)) {
        // Whichever step failed, the partial copy is removed and the target is never written.
        QFile::remove(part);
        return Status::failure(QStringLiteral("The demo register could not be copied to %1.")
                                   .arg(QDir::toNativeSeparators(folder)));
    }
    return Status::success();
}

} // namespace shared
