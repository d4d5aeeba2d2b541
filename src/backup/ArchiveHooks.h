#pragma once

#include "data/Progress.h"

#include <QString>
#include <functional>

namespace quorvel::backup {
class TBackupFile;
}

// What a window or tool lets the archive work report and decide while it runs.
struct ArchiveHooks {
    // Percent of the current file done, of 100; answer false to cancel.
    Progress progress;
    // Volume `volume` (2 or more) is not found beside the archive; answer false to give up.
    // Left empty, a missing volume ends a restore at once.
    std::function<bool(int volume)> needVolume;
    // Called between chunks so that a window can repaint.
    std::function<void()> processEvents;
};

// Connects the hooks to the component. Errors are never shown by the component: the
// caller reads them from the component and reports them itself.
void connectArchiveHooks(quorvel::backup::TBackupFile& archive, const ArchiveHooks& hooks);

// The component's last error as one sentence: its error text, the file and the reason.
QString archiveErrorText(const quorvel::backup::TBackupFile& archive);
