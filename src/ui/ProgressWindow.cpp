/*
 * Wraps a QProgressDialog whose callback rescales the counts, moves the bar, pumps events and
 * reports cancellation; the optional InputGate limits input to the dialog while the window lives.
 */
#include "ui/ProgressWindow.h"

#include <QCoreApplication>

namespace ui {

namespace {

constexpr int kShowAfterMs = 400;

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent, const QString& label, const Options& options)
    : m_dialog(label, QString(), 0, 0, parent) {
    if (!options.caption.isEmpty())
        m_dialog.setWindowTitle(options.caption);
    m_dialog.setWindowModality(Qt::WindowModal);
    if (options.cancellable)
        m_dialog.setCancelButtonText(QStringLiteral("Cancel"));
    else
        m_dialog.setCancelButton(nullptr);
    m_dialog.setAutoClose(true);
    // With showAtOnce the dialog is shown at once at value 0; otherwise Qt holds it back until the
    // work has run 400 ms.
    m_dialog.setMinimumDuration(options.showAtOnce ? 0 : kShowAfterMs);
    if (options.showAtOnce) {
        m_dialog.setValue(0);
        m_dialog.show();
    }
    if (options.guardInput)
        m_gate = std::make_unique<InputGate>(&m_dialog);
}

Progress ProgressWindow::callback() {
    return [this](qint64 done, qint64 total, const QString&) {
        // The bar counts in int: large totals are scaled into its range.
        const int scale = total > 1'000'000 ? int(total / 1'000'000) + 1 : 1;
        m_dialog.setMaximum(int(total / scale));
        m_dialog.setValue(int(done / scale));
        keepPainting();
        return !m_dialog.wasCanceled();
    };
}

void keepPainting() {
    QCoreApplication::processEvents();
}

} // namespace ui
