/*
 * Implements the recorder as both the message-box and the file-chooser handler; the constructor
 * installs it and the destructor removes it. Each box is recorded before it is answered, so
 * single() and texts() see refused boxes and answered boxes alike.
 */
#include "MessageBoxRecorder.h"

#include <QTest>

MessageBoxRecorder::MessageBoxRecorder() {
    ui::setMessageBoxHandler(this);
    ui::setFileChooserHandler(this);
}

MessageBoxRecorder::~MessageBoxRecorder() {
    ui::setMessageBoxHandler(nullptr);
    ui::setFileChooserHandler(nullptr);
    if (!m_answers.isEmpty())
        QTest::qFail("a message box the test answered in advance never appeared", __FILE__,
                     __LINE__);
}

QStringList MessageBoxRecorder::texts() const {
    QStringList texts;
    for (const ui::MessageBoxCall& call : m_calls)
        texts << call.text;
    return texts;
}

ui::MessageBoxCall MessageBoxRecorder::single() const {
    if (m_calls.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("expected one message box, saw %1: %2")
                                    .arg(m_calls.size())
                                    .arg(texts().join(QStringLiteral(" | ")))),
                     __FILE__, __LINE__);
        return {};
    }
    return m_calls.first();
}

QMessageBox::StandardButton MessageBoxRecorder::answer(const ui::MessageBoxCall& call) {
    m_calls.append(call);
    // A box with only an OK button is answered without taking from the queue, so the queued
    // answers stay lined up with the questions.
    if (call.buttons == QMessageBox::Ok)
        return QMessageBox::Ok;
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: %1").arg(call.text)), __FILE__,
                     __LINE__);
        return QMessageBox::No;
    }
    return m_answers.dequeue();
}

QString MessageBoxRecorder::choose(ui::ChooserKind, const QString& caption) {
    if (m_choices.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file chooser: %1").arg(caption)),
                     __FILE__, __LINE__);
        return {};
    }
    // Choices are handed out in the order they were queued.
    return m_choices.dequeue();
}
