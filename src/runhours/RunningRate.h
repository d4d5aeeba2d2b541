#pragma once

#include <QDate>
#include <QList>
#include <optional>

// Running hours per day from a counter's reading log. Pure functions.
namespace runhours {

struct Reading {
    QDate date; // the day the reading applies to
    qint64 hours = 0;
};

struct RunningRate {
    std::optional<double> hoursPerDay;
    // The day of the last reading lower than the one before, from which the rate counts;
    // null when no reading in the window was lower.
    QDate restartedOn;
};

// The average running hours per day over the readings dated from `rateDays` days before
// `today` on, `log` in the order the readings were entered. A day's last reading stands
// for that day. A reading lower than the one before (a replaced meter) starts afresh: only
// it and the readings after it count. No rate when fewer than two days keep a reading.
RunningRate runningRate(const QList<Reading>& log, const QDate& today, int rateDays);

} // namespace runhours
