/*
 * Every public box goes through show, which either hands a MessageBoxCall to the installed handler
 * or builds and runs a modal QMessageBox from it. The handler is one process-wide pointer set by
 * setMessageBoxHandler; setting it to null brings real boxes back. Each call picks its own default
 * button and turns the returned button into a bool or passes it on.
 */
#include "ui/MessageBox.h"

#include <QAbstractButton>

namespace ui {

namespace {

MessageBoxHandler* g_messageHandler = nullptr;

QMessageBox::StandardButton show(QWidget* parent, const MessageBoxCall& call,
                                 QMessageBox::StandardButton defaultButton,
                                 const QList<Choice>& choices = {}) {
    // With a handler installed, the default button and the choices' labels are not applied; the
    // handler sees only the call's buttons and buttonTexts.
    if (g_messageHandler)
        return g_messageHandler->answer(call);
    QMessageBox box(call.icon, call.caption, call.text, call.buttons, parent);
    box.setTextFormat(Qt::PlainText); // texts may quote stored names
    for (const Choice& choice : choices)
        box.button(choice.button)->setText(choice.text);
    // The last choice becomes the escape button, so Escape and the close box return it; with no
    // choices, Qt's own rule picks the escape button.
    if (!choices.isEmpty())
        box.setEscapeButton(choices.last().button);
    box.setDefaultButton(defaultButton);
    // For standard buttons exec returns the value of the button pressed, so casting it back gives
    // the answer.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    const MessageBoxCall call{caption, QMessageBox::Question, text,
                              QMessageBox::Yes | QMessageBox::No};
    return show(parent, call, QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler* handler) {
    g_messageHandler = handler;
}

void information(QWidget* parent, const QString& text) {
    show(parent, {QStringLiteral("Information"), QMessageBox::Information, text, QMessageBox::Ok},
         QMessageBox::Ok);
}

bool question(QWidget* parent, const QString& text) {
    return askYesNo(parent, QStringLiteral("Question"), text);
}

bool informationQuestion(QWidget* parent, const QString& text) {
    return askYesNo(parent, QStringLiteral("Information"), text);
}

void warning(QWidget* parent, const QString& text) {
    show(parent, {QStringLiteral("Information"), QMessageBox::Warning, text, QMessageBox::Ok},
         QMessageBox::Ok);
}

bool informationOkCancel(QWidget* parent, const QString& text) {
    const MessageBoxCall call{QStringLiteral("Information"), QMessageBox::Information, text,
                              QMessageBox::Ok | QMessageBox::Cancel};
    return show(parent, call, QMessageBox::Ok) == QMessageBox::Ok;
}

QMessageBox::StandardButton choose(QWidget* parent, const QString& text,
                                   const QList<Choice>& choices) {
    MessageBoxCall call{QStringLiteral("Question"), QMessageBox::Question, text, {}};
    for (const Choice& choice : choices) {
        call.buttons |= choice.button;
        call.buttonTexts << choice.text;
    }
    // value(0) gives a value-initialised Choice when the list is empty, so the default button is
    // then NoButton.
    return show(parent, call, choices.value(0).button, choices);
}

void error(QWidget* parent, const QString& text, const QString& caption) {
    show(parent, {caption, QMessageBox::Critical, text, QMessageBox::Ok}, QMessageBox::Ok);
}

// An empty text shows the reason alone, an empty reason shows the text alone, and otherwise both
// are shown; for example, "Saving failed" and "disk full" become two paragraphs.
void failure(QWidget* parent, const QString& text, const Status& reason) {
    if (text.isEmpty())
        error(parent, reason.message());
    else if (reason.message().isEmpty())
        error(parent, text);
    else
        error(parent, text + QStringLiteral("\n\n") + reason.message());
}

} // namespace ui
