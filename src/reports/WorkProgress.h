#pragma once

#include "reports/BandLayout.h"
#include "ui/InputGate.h"

#include <QProgressDialog>

// A progress window for long report work that keeps the windows painting. It appears
// only when the work takes a while. While it lives the other windows take no input, since
// pumping events would otherwise let a shortcut or click start another command (a restore,
// a second report) in the middle of the work.
class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& what);

    // Hands the counts to the window and lets the event loop run.
    report::Progress callback();

private:
    QProgressDialog m_dialog;
    InputGate m_gate{&m_dialog};
};
