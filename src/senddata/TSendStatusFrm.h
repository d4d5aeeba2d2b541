#pragma once

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The status window of a send-data run: its steps as lines, and "OK" to close it. Shown
// without blocking; it deletes itself when closed.
class TSendStatusFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSendStatusFrm(QWidget* owner);

    void addLine(const QString& text);
    // While a run works, the window cannot be closed: the run still writes to it.
    void setRunning(bool running) { m_running = running; }

    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool m_running = false;
};
