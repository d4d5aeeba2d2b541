#pragma once

#include "data/Result.h"
#include "planning/DueStatus.h"
#include "planning/PlanSettings.h"
#include "search/ExpiredJobs.h"

#include <QDate>
#include <QHash>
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

// The plans of the jobs `ids` on `today`; a job that is gone has none.
Result<QHash<qint64, JobPlan>> planJobs(const QSqlDatabase& db, const QList<qint64>& ids,
                                        const QDate& today,
                                        const PlanSettings& settings = planning::settings());

// The same for jobs listed from the expired-jobs read, from what their rows hold.
Result<QHash<qint64, JobPlan>> planListedJobs(const QSqlDatabase& db, const ExpiredJobRows& rows,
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
