/*
 * Runs a tool in a child QProcess and waits for it. With asUserFrom set, the program is copied
 * into that folder and started from there. When the test runs as root, the child switches user
 * before the tool starts. A failed copy, a failed start or a run longer than a minute each yield a
 * default ToolRun with code -1.
 */
#include "ToolProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

bool openToEveryone(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
}

ToolRun runTool(const QString& program, const QStringList& args, const ToolOptions& options) {
    QProcess process;
    if (!options.workingDir.isEmpty())
        process.setWorkingDirectory(options.workingDir);
    process.setProcessEnvironment(options.environment);
    QString started = program;
    const bool dropRoot = !options.asUserFrom.isEmpty() && geteuid() == 0;
    if (!options.asUserFrom.isEmpty()) {
        started = options.asUserFrom + u'/' + QFileInfo(program).fileName();
        // A copy already in the folder under that name is reused, not replaced.
        if (!QFile::exists(started) && !QFile::copy(program, started))
            return {};
        QFile::setPermissions(started, QFileDevice::Permissions(0x7555));
    }
    const std::function<void()> setup = options.childSetup;
    process.setChildProcessModifier([dropRoot, setup] {
        if (setup)
            setup();
        // The group is set first, because a process that has already changed its user cannot
        // change its group afterwards. If either call fails, the child exits with 99 rather than
        // running the tool as root.
        if (dropRoot && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
    });
    process.start(started, args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
