/*
 * Adapts a window's ArchiveHooks to the component's event members and turns the component's last
 * error into one line of text. Progress goes on as percent of 100. A false answer from either hook
 * clears the component's continue flag.
 */
#include "backup/ArchiveHooks.h"

#include "backup/TBackupFile.h"

void connectArchiveHooks(quorvel::backup::TBackupFile& archive, const ArchiveHooks& hooks) {
    archive.OnProgress = [progress = hooks.progress](const std::string&, int percent,
                                                     bool& continueWork) {
        if (progress && !progress(percent, 100, {}))
            continueWork = false;
    };
    // Without a hook nobody can bring a missing volume: the component then ends the run.
    if (hooks.needVolume)
        archive.OnNeedDisk = [needVolume = hooks.needVolume](std::uint16_t volume,
                                                             bool& continueWork) {
            if (!needVolume(volume))
                continueWork = false;
        };
    archive.OnProcessMessages = hooks.processEvents;
    // An empty handler, so errors wait on the component until the caller reads them.
    archive.OnError = [](std::int32_t, const std::string&) {};
}

QString archiveErrorText(const quorvel::backup::TBackupFile& archive) {
    QString text = QString::fromStdString(quorvel::backup::backupErrorText(archive.ErrorCode()));
    // For example, the error text E with file "a.txt" and reason "disk full" gives "E (a.txt):
    // disk full"; an empty file or reason is left out.
    if (!archive.ErrorFile().empty())
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(archive.ErrorFile()));
    if (!archive.ErrorReason().empty())
        text += QStringLiteral(": ") + QString::fromStdString(archive.ErrorReason());
    return text;
}
