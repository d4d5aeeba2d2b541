#pragma once

#include <QWidget>

// The picture shown while the program starts, with a line that tells what it is doing.
class TSplashForm : public QWidget {
    Q_OBJECT

public:
    TSplashForm();

    // Shows a line of progress and paints it at once (start-up runs on this thread).
    void showProgress(const QString& what, qint64 done = 0, qint64 total = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_what;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
