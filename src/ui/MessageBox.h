#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through here, with the captions and icons the
// users know: "Information" for notices and refusals, "Question" before a delete,
// "Error" for failures.
namespace ui {

void information(QWidget* parent, const QString& text);
// Caption "Question", Yes and No; true only for Yes.
bool question(QWidget* parent, const QString& text);
// The same question with the caption "Information" (running-hour list, sign-out).
bool informationQuestion(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Error"));
// A warning under the caption "Information" (a restore that went wrong).
void warning(QWidget* parent, const QString& text);

// A box as it would have been shown; what tests see instead of a window.
struct MessageBoxCall {
    QString caption;
    QMessageBox::Icon icon;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// When a handler is installed the boxes are not shown: the handler answers them.
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual QMessageBox::StandardButton answer(const MessageBoxCall& call) = 0;
};
void setMessageBoxHandler(MessageBoxHandler* handler);

} // namespace ui
