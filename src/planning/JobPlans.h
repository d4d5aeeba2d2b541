#pragma once

#include "data/PlanSettings.h"
#include "data/Result.h"
#include "jobs/Job.h"
#include "planning/DueStatus.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Due status and estimated due date of jobs, read from the jobs, their counters' readings
// and the counters' reading logs.
namespace planning {

struct JobPlan {
    DueStatus status = DueStatus::NotDue;
    QString estimated; // "≈ date" or "no rate" for a running-hour job; empty otherwise
};

// The plans of `jobs` on `today`, one for each job in their order: a list filled with the
// jobs takes its rows' plans by place, with no lookup by id.
Result<QList<JobPlan>> planJobs(const QSqlDatabase& db, const JobList& jobs, const QDate& today,
                                const PlanSettings& settings);

struct PlannedJob {
    Job row;
    JobPlan plan;
};

// Every job overdue or due soon on `today`, soonest first: by due date or estimated due
// date (an overdue job without an estimate counts as due today, a job due soon by hours
// alone comes after the dated ones), then by the hours still to run, then by ID.
Result<QList<PlannedJob>> jobsDueSoon(const QSqlDatabase& db, const QDate& today,
                                      const PlanSettings& settings);

} // namespace planning
