#include "backup/ArchiveProgress.h"

#include "ui/MessageBox.h"

#include <QApplication>

ArchiveProgress::ArchiveProgress(QWidget* parent, const QString& label)
    : m_parent(parent), m_dialog(label, QStringLiteral("Cancel"), 0, 100, parent) {
    m_dialog.setObjectName(QStringLiteral("ArchiveProgress"));
    m_dialog.setWindowModality(Qt::WindowModal);
    // Shown at once: while it is up the main window takes no command, and the database is
    // being read or replaced from the first moment.
    m_dialog.setMinimumDuration(0);
    m_dialog.setValue(0);
    m_dialog.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ArchiveProgress::~ArchiveProgress() {
    QApplication::restoreOverrideCursor();
}

ArchiveHooks ArchiveProgress::hooks() {
    ArchiveHooks hooks;
    hooks.progress = [this](int percent) {
        m_dialog.setValue(qBound(0, percent, 99));
        return !m_dialog.wasCanceled();
    };
    // Asked only while the volume is not found; Cancel (or Escape) gives the run up.
    hooks.needVolume = [this](int volume) {
        return ui::informationOkCancel(m_parent, QStringLiteral("Insert disc #%1").arg(volume)) &&
               !m_dialog.wasCanceled();
    };
    hooks.processEvents = [] { QApplication::processEvents(); };
    return hooks;
}
