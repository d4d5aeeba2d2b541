#pragma once

#include "data/Status.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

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
// A failure with the reason it was given, always in one form: the text, a blank line, the
// reason (the reason alone when there is no text).
void failure(QWidget* parent, const QString& text, const Status& reason);
// A warning under the caption "Information" (a restore that went wrong).
void warning(QWidget* parent, const QString& text);
// Caption "Information", OK and Cancel; true only for OK (Escape and the close box cancel).
bool informationOkCancel(QWidget* parent, const QString& text);

// One way out of a choice: a standard button shown under a text of its own.
struct Choice {
    QMessageBox::StandardButton button;
    QString text;
};
// Caption "Question" and one button per choice; answers the button pressed. The last
// choice is what Escape and the close box answer.
QMessageBox::StandardButton choose(QWidget* parent, const QString& text,
                                   const QList<Choice>& choices);

// A box as it would have been shown; what tests see instead of a window.
struct MessageBoxCall {
    QString caption;
    QMessageBox::Icon icon;
    QString text;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts = {}; // the choices' own texts, in order, when they have them
};

// When a handler is installed the boxes are not shown: the handler answers them.
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual QMessageBox::StandardButton answer(const MessageBoxCall& call) = 0;
};
void setMessageBoxHandler(MessageBoxHandler* handler);

} // namespace ui
