#pragma once

#include "data/PlanSettings.h"
#include "jobs/JobRules.h"

#include <QDate>
#include <QString>
#include <optional>

// Where a job stands today: overdue when its expiry rule holds, due soon when its due
// date or estimated due date is at most DueSoonDays away or its due hours at most
// DueSoonHours beyond the reading, else not due.
namespace planning {

enum class DueStatus { NotDue, DueSoon, Overdue };

// `counterHours` is the reading of the job's counter (none without one), `estimate` the
// estimated due date of a running-hour job.
DueStatus dueStatus(const JobDueState& job, std::optional<int> counterHours,
                    const std::optional<QDate>& estimate, const QDate& today,
                    const PlanSettings& settings);

// "Overdue", "Due soon", "Not due": the tooltip of a tinted row.
QString statusText(DueStatus status);

} // namespace planning
