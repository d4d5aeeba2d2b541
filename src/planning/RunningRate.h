#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Running hours per day from a counter's reading log, and the day a running-hour job
// will come due at that rate. Pure functions.
namespace planning {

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

// `today` plus the hours still to run over the rate, rounded to whole days; a past day for
// hours already passed. Nothing without a rate above 0 or beyond the years a date can hold.
std::optional<QDate> estimatedDueDate(qint64 dueHours, qint64 currentHours,
                                      std::optional<double> rate, const QDate& today);

// "≈ 12.03.2027" in the user's date format, or "no rate".
QString estimateText(const std::optional<QDate>& estimate);

} // namespace planning
