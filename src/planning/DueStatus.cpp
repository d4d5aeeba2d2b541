/*
 * Ranks a job, checking the expiry rule first so that it outranks everything else. Calendar jobs
 * are then judged by due date, and running-hour jobs by hours left or estimated day.
 */
#include "planning/DueStatus.h"

namespace planning {

DueStatus dueStatus(const JobDueState& job, std::optional<int> counterHours,
                    const std::optional<QDate>& estimate, const QDate& today,
                    const PlanSettings& settings) {
    if (IsJobExpired(job, today, counterHours))
        return DueStatus::Overdue;
    auto soonBy = [&](const QDate& day) {
        return day.isValid() && today.daysTo(day) <= settings.dueSoonDays;
    };
    const JobKind kind = jobKind(job);
    if (kind == JobKind::Calendar)
        return soonBy(job.dueDate) ? DueStatus::DueSoon : DueStatus::NotDue;
    // A running-hour job without a counter reading is never due soon; it can only be overdue or
    // not due.
    if (kind == JobKind::RunningHours && counterHours) {
        const qint64 remaining = qint64(job.dueHours) - *counterHours;
        // With dueSoonHours 100, due 5000 and reading 4950, remaining is 50, which gives DueSoon
        // even when no estimate exists.
        if (remaining <= settings.dueSoonHours || (estimate && soonBy(*estimate)))
            return DueStatus::DueSoon;
    }
    return DueStatus::NotDue;
}

QString statusText(DueStatus status) {
    switch (status) {
    case DueStatus::Overdue:
        return QStringLiteral("Overdue");
    case DueStatus::DueSoon:
        return QStringLiteral("Due soon");
    case DueStatus::NotDue:
        break;
    }
    return QStringLiteral("Not due");
}

} // namespace planning
