#pragma once

#include "reports/BandLayout.h"

#include <QProgressDialog>

// A progress window for long report work that keeps the windows painting. It appears
// only when the work takes a while.
class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& what);

    // Hands the counts to the window and lets the event loop run.
    report::Progress callback();

private:
    QProgressDialog m_dialog;
};
