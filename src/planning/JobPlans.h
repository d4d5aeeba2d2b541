#pragma once

#include "data/Result.h"
#include "jobs/JobRules.h"
#include "planning/DueStatus.h"
#include "planning/PlanSettings.h"
#include "search/ExpiredJobs.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// Due status and estimated due date of jobs, read from the jobs, their counters' readings
// and the counters' reading logs.
namespace planning {

struct JobPlan {
    DueStatus status = DueStatus::NotDue;
    QString estimated; // "≈ date" or "no rate" for a running-hour job; empty otherwise
};

// What the plan of a job needs from its stored row, read with the rows of a list.
struct ListedJob {
    qint64 id = 0;
    JobDueState due;
    QString link; // HListGTID
};
// The facts of a stored row: IsDateJob, GangTForfall and ForfDato as stored (NULL reads
// as false, 0 and no date).
ListedJob listedJob(qint64 id, const QVariant& isDateJob, const QVariant& dueHours,
                    const QVariant& dueDate, const QString& link);

// The plans of `jobs` on `today`, one for each job in their order: a list filled with the
// jobs takes its rows' plans by place, with no lookup by id.
Result<QList<JobPlan>> planJobs(const QSqlDatabase& db, const QList<ListedJob>& jobs,
                                const QDate& today,
                                const PlanSettings& settings = planning::settings());

// The same for jobs listed from the expired-jobs read, from what their rows hold.
Result<QList<JobPlan>> planListedJobs(const QSqlDatabase& db, const ExpiredJobRows& rows,
                                      const QDate& today,
                                      const PlanSettings& settings = planning::settings());

struct PlannedJob {
    ExpiredJobRow row;
    JobPlan plan;
};

// Every job overdue or due soon on `today`, soonest first: by due date or estimated due
// date (an overdue job without an estimate counts as due today, a job due soon by hours
// alone comes after the dated ones), then by the hours still to run, then by ID.
Result<QList<PlannedJob>> jobsDueSoon(const QSqlDatabase& db, const QDate& today,
                                      const PlanSettings& settings = planning::settings());

} // namespace planning
