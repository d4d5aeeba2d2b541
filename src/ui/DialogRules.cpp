#include "ui/DialogRules.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ui {

namespace {

// Swallows Return and Enter on the widget it watches, before the widget or its dialog
// can act on them.
class ReturnStop : public QObject {
public:
    explicit ReturnStop(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

} // namespace

void applyWindowRules(QWidget* window) {
    for (QPlainTextEdit* field : window->findChildren<QPlainTextEdit*>())
        field->setTabChangesFocus(true);
    for (QTextEdit* field : window->findChildren<QTextEdit*>())
        field->setTabChangesFocus(true);
    // Labels meant to be formatted say so with Qt::RichText; the rest may show user text.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
}

void applyDialogRules(QDialog* dialog, QPushButton* returnButton) {
    applyWindowRules(dialog);
    // Qt makes a focused auto-default button the default, and the first one when no button
    // is named; so no button may be auto-default.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
        if (button != returnButton)
            new ReturnStop(button);
    }
    if (returnButton)
        returnButton->setDefault(true);
}

void keepReturnIn(QAbstractItemView* list) {
    new ReturnStop(list);
}

} // namespace ui
