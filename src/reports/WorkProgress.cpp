/*
 * Wraps a QProgressDialog for report work: the constructor sets it up window modal, without a
 * cancel button and shown only after a delay, and callback() hands report::layOut a function that
 * moves the bar and pumps events. The InputGate member blocks input to other windows while the
 * object lives.
 */
#include "reports/WorkProgress.h"

#include <QCoreApplication>

namespace {

constexpr int kShowAfterMs = 400;

} // namespace

WorkProgress::WorkProgress(QWidget* parent, const QString& what)
    : m_dialog(what, QString(), 0, 0, parent) {
    m_dialog.setWindowTitle(QStringLiteral("Reports"));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(kShowAfterMs);
    // Without a cancel button the work cannot be stopped from this window.
    m_dialog.setCancelButton(nullptr);
    m_dialog.setAutoClose(true);
}

report::Progress WorkProgress::callback() {
    return [this](int done, int total) {
        m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        // Pumping events lets the windows repaint during long work.
        QCoreApplication::processEvents();
    };
}
