/*
 * Turns the hours still to run and a daily rate into a day, and that day into text.
 */
#include "planning/DueEstimate.h"

#include "data/Dates.h"

#include <cmath>

namespace planning {

std::optional<QDate> estimatedDueDate(qint64 dueHours, qint64 currentHours,
                                      std::optional<double> rate, const QDate& today) {
    if (!rate || !(*rate > 0))
        return std::nullopt;
    // For example, due 5000, reading 4400 and rate 16 give 600/16 = 37.5, which rounds to 38 days
    // after today.
    const double days = std::round(double(dueHours - currentHours) / *rate);
    // Beyond ten thousand years no day can hold it.
    if (std::fabs(days) > 3.7e6)
        return std::nullopt;
    const QDate estimate = today.addDays(qint64(days));
    if (!dates::storable(estimate))
        return std::nullopt;
    return estimate;
}

QString estimateText(const std::optional<QDate>& estimate) {
    if (!estimate)
        return QStringLiteral("no rate");
    return QStringLiteral("\u2248 ") + dates::toText(*estimate);
}

} // namespace planning
