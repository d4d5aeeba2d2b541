/*
 * Asks for a path through the handler given to setFileChooserHandler when one is set, and
 * otherwise through Qt's file dialogs.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>

namespace ui {

namespace {
// Shared by every caller; null means the Qt dialogs are used.
FileChooserHandler* g_chooserHandler = nullptr;
}

void setFileChooserHandler(FileChooserHandler* handler) {
    g_chooserHandler = handler;
}

QString chooseFile(QWidget* parent, ChooserKind kind, const QString& caption,
                   const QString& startPath, const QString& filter) {
    // A handler sees only the kind and the caption; the parent, start path and filter do not reach
    // it.
    if (g_chooserHandler)
        return g_chooserHandler->choose(kind, caption);
    switch (kind) {
    case ChooserKind::OpenFile:
        return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
    case ChooserKind::SaveFile:
        return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
    case ChooserKind::Folder:
        return QFileDialog::getExistingDirectory(parent, caption, startPath);
    }
    return {};
}

} // namespace ui
