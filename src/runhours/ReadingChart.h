#pragma once

#include "runhours/ReadingLog.h"
#include "runhours/RunningRate.h"

#include <QWidget>
#include <optional>

// A small line chart of a counter's readings over time, headed by its average running
// hours per day. Readings marked as mistakes are not drawn.
class ReadingChart : public QWidget {
    Q_OBJECT

public:
    explicit ReadingChart(QWidget* parent = nullptr);

    void setReadings(const QList<runhours::LoggedReading>& log, const runhours::RunningRate& rate,
                     int rateDays);
    // "Average: 10.5 hours per day over the last 90 days", or why there is no rate.
    QString heading() const { return m_heading; }
    // The readings drawn, in order.
    const QList<runhours::LoggedReading>& readings() const { return m_log; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<runhours::LoggedReading> m_log;
    QString m_heading;
};
