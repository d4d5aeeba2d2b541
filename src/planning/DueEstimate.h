#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The day a running-hour job will come due at its counter's rate. Pure functions.
namespace planning {

// `today` plus the hours still to run over the rate, rounded to whole days; a past day for
// hours already passed. Nothing without a rate above 0 or beyond the years a date can hold.
std::optional<QDate> estimatedDueDate(qint64 dueHours, qint64 currentHours,
                                      std::optional<double> rate, const QDate& today);

// "≈ 12.03.2027" in the user's date format, or "no rate".
QString estimateText(const std::optional<QDate>& estimate);

} // namespace planning
