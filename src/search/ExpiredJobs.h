#pragma once

#include "data/Result.h"
#include "jobs/Job.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The filter kinds of the search dialog, in the order its box offers them.
enum class ExpiredFilterKind { TodaysExpired, AllJobTypes, Department, ClassJobs, CertificateJobs };

// One search of the dialog, its values already checked.
struct ExpiredSearch {
    ExpiredFilterKind kind = ExpiredFilterKind::TodaysExpired;
    QString filterValue;               // the department or job type code (exact)
    std::optional<int> dueHoursAtMost; // running-hour jobs due at or below these hours
    QDate dueOnOrBefore;               // else calendar jobs due on or before this day
};

// Every job expired on `today` under the expiry rule: calendar jobs due on or before it,
// running-hour jobs whose counter's reading has reached their due hours. Running-hour
// jobs (no due date) come first, then by due date and due hours.
Result<JobList> RunTodaysExpiredQuery(const QSqlDatabase& db, const QDate& today);
// Its statement; one value to bind, the ISO text of the day after `today`.
QString TodaysExpiredStatement();

// The dialog's search; for TodaysExpired the same as RunTodaysExpiredQuery.
Result<JobList> RunExpiredSearch(const QSqlDatabase& db, const ExpiredSearch& search,
                                 const QDate& today);
