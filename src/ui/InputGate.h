#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// While it lives, only `open` and its children take input: every other window of the
// program gets no clicks, keys, shortcuts or close requests, but keeps painting. Guards
// long work that pumps events to repaint (send data with the database closed, a report
// being prepared or drawn), so that no other command, nor a second run of the same one,
// starts in the middle of it.
class InputGate : public QObject {
public:
    explicit InputGate(QWidget* open);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_open;
};
