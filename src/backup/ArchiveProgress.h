#pragma once

#include "backup/ArchiveHooks.h"
#include "ui/ProgressWindow.h"

// The progress window of archive work, with Cancel, and the volume prompt.
class ArchiveProgress {
public:
    ArchiveProgress(QWidget* parent, const QString& label);
    ~ArchiveProgress();
    ArchiveHooks hooks();

private:
    QWidget* m_parent;
    // The volume prompt is asked on the way, so other windows are not closed to input:
    // the window is modal over the main window instead.
    ui::ProgressWindow m_window;
};
