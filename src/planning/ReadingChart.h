#pragma once

#include "planning/ReadingLog.h"

#include <QWidget>
#include <optional>

// A small line chart of a counter's readings over time, headed by its average running
// hours per day.
class ReadingChart : public QWidget {
    Q_OBJECT

public:
    explicit ReadingChart(QWidget* parent = nullptr);

    void setReadings(const QList<planning::LoggedReading>& log, std::optional<double> rate,
                     int rateDays);
    // "Average: 10.5 hours per day over the last 90 days", or that there is no rate.
    QString heading() const { return m_heading; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<planning::LoggedReading> m_log;
    QString m_heading;
};
