#pragma once

#include "jobs/JobRules.h"
#include "planning/PlanSettings.h"

#include <QDate>
#include <QString>
#include <optional>

// Where a job stands today: overdue when its expiry rule holds, due soon when its due
// date or estimated due date is at most DueSoonDays away or its due hours at most
// DueSoonHours beyond the reading, else not due.
namespace planning {

enum class DueStatus { NotDue, DueSoon, Overdue };

// The kind of job whose due value is hours, as the expiry rule tells it.
bool isHourJob(const JobDueState& job);
// The kind whose due value is a date.
bool isDateJob(const JobDueState& job);

// `counterHours` is the reading of the job's counter (none without one), `estimate` the
// estimated due date of a running-hour job.
DueStatus dueStatus(const JobDueState& job, std::optional<int> counterHours,
                    const std::optional<QDate>& estimate, const QDate& today,
                    const PlanSettings& settings);

// "Overdue", "Due soon", "Not due": the tooltip of a tinted row.
QString statusText(DueStatus status);

} // namespace planning
