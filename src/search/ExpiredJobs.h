#pragma once

#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One expired job as the results window lists it.
struct ExpiredJobRow {
    qint64 id = 0;
    QString underCompN;
    QString jobbType;
    QString jobbordre;
    QString department;
    QString forfDato;     // in the user's short format; empty for running-hour jobs
    QString gangTForfall; // as stored; "0" for calendar jobs
    // What the expiry rule and the plans of a listed job read, so that listing a job's plan
    // needs no second read of it.
    bool isDateJob = false; // NULL reads as false
    int dueHours = 0;       // GangTForfall; NULL reads as 0
    QDate dueDate;          // ForfDato; null when empty
    QString hListGTID;      // the job's counter
};
// Moved in memory as bytes when a list of them grows: its members are all relocatable.
Q_DECLARE_TYPEINFO(ExpiredJobRow, Q_RELOCATABLE_TYPE);
using ExpiredJobRows = QList<ExpiredJobRow>;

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
Result<ExpiredJobRows> RunTodaysExpiredQuery(const QSqlDatabase& db, const QDate& today);
// Its statement; one value to bind, the ISO text of the day after `today`.
QString TodaysExpiredStatement();

// The dialog's search; for TodaysExpired the same as RunTodaysExpiredQuery.
Result<ExpiredJobRows> RunExpiredSearch(const QSqlDatabase& db, const ExpiredSearch& search,
                                        const QDate& today);
