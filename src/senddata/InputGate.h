#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// While it lives, only `open` and its children take input: every other window of the
// program gets no clicks, keys, shortcuts or close requests, but keeps painting. Guards a
// command that lets the user interface repaint while the database is closed, so that no
// other command (nor a second run of the same one) reaches it meanwhile.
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
