#include "runhours/RunningRate.h"

namespace runhours {

RunningRate runningRate(const QList<Reading>& log, const QDate& today, int rateDays) {
    const QDate from = today.addDays(-rateDays);
    // One reading per day, the day's last: a mistyped reading corrected the same day
    // neither counts nor restarts the log.
    QList<Reading> days;
    for (const Reading& reading : log) {
        if (!reading.date.isValid() || reading.date < from)
            continue;
        if (!days.isEmpty() && days.last().date == reading.date)
            days.last() = reading;
        else
            days.append(reading);
    }
    qsizetype start = 0;
    for (qsizetype i = 1; i < days.size(); ++i) {
        if (days.at(i).hours < days.at(i - 1).hours)
            start = i;
    }
    RunningRate rate;
    if (start > 0)
        rate.restartedOn = days.at(start).date;
    if (days.size() - start < 2)
        return rate;
    const Reading& first = days.at(start);
    const Reading& last = days.last();
    const qint64 span = first.date.daysTo(last.date);
    if (span <= 0) // readings entered out of date order
        return rate;
    rate.hoursPerDay = double(last.hours - first.hours) / double(span);
    return rate;
}

} // namespace runhours
