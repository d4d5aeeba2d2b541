#pragma once

#include "data/Progress.h"
#include "ui/InputGate.h"

#include <QProgressDialog>
#include <memory>

// The progress window of long work run on this thread: its callback moves the bar and
// lets the event loop run, so every window keeps painting. Window-modal over `parent`.
namespace ui {

// Lets the event loop run, so that windows repaint while work runs on this thread.
void keepPainting();

class ProgressWindow {
public:
    struct Options {
        QString caption = {};     // empty: the parent's
        bool cancellable = false; // a Cancel button; the callback then answers false
        bool showAtOnce = false;  // otherwise it appears only when the work takes a while
        // Only this window takes input while it lives, since pumping events would otherwise
        // let a shortcut or click start another command in the middle of the work. Work
        // that asks the user something on the way cannot have it.
        bool guardInput = true;
    };

    ProgressWindow(QWidget* parent, const QString& label, const Options& options);

    Progress callback();
    QProgressDialog& dialog() { return m_dialog; }

private:
    QProgressDialog m_dialog;
    std::unique_ptr<InputGate> m_gate;
};

} // namespace ui
