#pragma once

#include <QString>

class QWidget;

// File and folder choosers; tests answer them like message boxes instead of a window.
namespace ui {

enum class ChooserKind { OpenFile, SaveFile, Folder };

QString chooseFile(QWidget* parent, ChooserKind kind, const QString& caption,
                   const QString& startPath = {}, const QString& filter = {});

class FileChooserHandler {
public:
    virtual ~FileChooserHandler() = default;
    // Empty: the user cancelled.
    virtual QString choose(ChooserKind kind, const QString& caption) = 0;
};
void setFileChooserHandler(FileChooserHandler* handler);

} // namespace ui
