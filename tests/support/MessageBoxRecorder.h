#pragma once

#include "ui/FileChooser.h"
#include "ui/MessageBox.h"

#include <QList>
#include <QQueue>

// Installed for the life of a test: message boxes are recorded instead of shown and
// answered from the queue the test filled. A box the test did not expect fails the test
// (and is answered with No/OK, so nothing hangs).
class MessageBoxRecorder : public ui::MessageBoxHandler, public ui::FileChooserHandler {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;

    // Answers for the next boxes, in order. Boxes with only OK need no answer.
    void expectAnswer(QMessageBox::StandardButton answer) { m_answers.enqueue(answer); }
    // Answers for the next file and folder choosers; an empty text cancels.
    void expectChoice(const QString& path) { m_choices.enqueue(path); }

    const QList<ui::MessageBoxCall>& calls() const { return m_calls; }
    QStringList texts() const;
    // The one box shown since the last clear(); fails the test when there were more or none.
    ui::MessageBoxCall single() const;
    void clear() { m_calls.clear(); }

    QMessageBox::StandardButton answer(const ui::MessageBoxCall& call) override;
    QString choose(ui::ChooserKind kind, const QString& caption) override;

private:
    QList<ui::MessageBoxCall> m_calls;
    QQueue<QMessageBox::StandardButton> m_answers;
    QQueue<QString> m_choices;
};
