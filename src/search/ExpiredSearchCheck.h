#pragma once

#include "data/FormProblem.h"
#include "search/ExpiredJobs.h"

#include <QStringList>
#include <variant>

// The texts of the search dialog's filter kind box, in order (ExpiredFilterKind).
const QStringList& ExpiredFilterKindTexts();
// The texts of its value kind box: "Date", "Running hours".
const QStringList& ExpiredValueKindTexts();

// What the search dialog holds when "Search" is pressed.
struct ExpiredSearchForm {
    ExpiredFilterKind kind = ExpiredFilterKind::TodaysExpired;
    QString filterValue;
    bool dateShown = true;
    QString dateText;
    bool hoursShown = false;
    QString hoursText;
};

// The dialog's checks in their order; the search to run when they pass. An empty shown
// date field and an hours figure that is not a whole number are refused here, so the
// query never runs on them.
// A problem names "DateEdit" or "RunningHoursEdit".
std::variant<ExpiredSearch, FormProblem> CheckExpiredSearch(const ExpiredSearchForm& form);

extern const QString kWrongExpireDateFormat;
extern const QString kEnterHoursOrDate;
extern const QString kWrongRunningHoursFormat;
extern const QString kNoExpiredJobsFound;
extern const QString kNoExpiredJobsToday;
