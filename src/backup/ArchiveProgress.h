#pragma once

#include "backup/ArchiveHooks.h"

#include <QProgressDialog>

// A modal progress window with Cancel for archive work, and the volume prompt.
class ArchiveProgress {
public:
    ArchiveProgress(QWidget* parent, const QString& label);
    ~ArchiveProgress();
    ArchiveHooks hooks();

private:
    QWidget* m_parent;
    QProgressDialog m_dialog;
};
