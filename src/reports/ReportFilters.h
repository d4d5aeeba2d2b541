#pragma once

#include "data/FormProblem.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

// What the job-orders filter dialog hands to the report, and the check that turns its
// texts into it. The history filter is the search subsystem's.

struct JobOrderFilter {
    QDate dueBy;                // calendar jobs due on or before this day
    std::optional<int> hoursBy; // and running-hour jobs due at no more hours than this
};

// "Date Expires:" and "Running H. Expires:"; a problem clears "ExpireDateEdit" or
// "RunningHoursEdit".
std::variant<JobOrderFilter, FormProblem> checkJobOrderFilter(const QString& dateText,
                                                              const QString& hoursText);

// The date's message is the job dialog's wrongExpireDateMessage().
QString wrongHoursText();
