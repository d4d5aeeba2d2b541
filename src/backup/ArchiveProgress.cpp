#include "backup/ArchiveProgress.h"

#include "ui/MessageBox.h"

#include <QApplication>

ArchiveProgress::ArchiveProgress(QWidget* parent, const QString& label)
    : m_parent(parent),
      // Shown at once: while it is up the main window takes no command, and the database is
      // being read or replaced from the first moment.
      m_window(parent, label, {.cancellable = true, .showAtOnce = true, .guardInput = false}) {
    m_window.dialog().setObjectName(QStringLiteral("ArchiveProgress"));
    m_window.dialog().setRange(0, 100);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ArchiveProgress::~ArchiveProgress() {
    QApplication::restoreOverrideCursor();
}

ArchiveHooks ArchiveProgress::hooks() {
    ArchiveHooks hooks;
    // Each file counts to 100 percent; the window stays up until the last one is done.
    hooks.progress = [progress = m_window.callback()](qint64 percent, qint64, const QString&) {
        return progress(qBound(0, int(percent), 99), 100, {});
    };
    // Asked only while the volume is not found; Cancel (or Escape) gives the run up.
    hooks.needVolume = [this](int volume) {
        return ui::informationOkCancel(m_parent, QStringLiteral("Insert disc #%1").arg(volume)) &&
               !m_window.dialog().wasCanceled();
    };
    hooks.processEvents = ui::keepPainting;
    return hooks;
}
