#pragma once

#include "data/FormProblem.h"
#include "jobs/JobStore.h"

#include <QString>
#include <variant>

// Everything the job dialog holds when the user saves, as text.
struct JobForm {
    QString subCompNr;
    QString counterId;
    bool dateJobChoice = true;
    bool runningHoursEnabled = false; // "R hours interval:" enabled
    bool dueDateEnabled = true;
    QString jobType;
    QString name;
    QString description;
    QString department;
    QString runningHoursInterval;
    QString dueHours;
    QString intervalCount;
    QString unit;
    QString dueDate;
    QString certIssuedDate;
    QString certAuthority;
};

// Checks in the order the user sees the fields and builds the row to write. A calendar
// job is written without due hours and a running-hour job without due date or date
// interval, so a saved row is always one of the two kinds.
std::variant<JobEntry, FormProblem> checkJobForm(const JobForm& form);

// Shown for a date that does not read in the user's short format.
QString wrongExpireDateMessage();
// Shown when an interval would move the expire date past the last date that can be stored.
QString expireDateTooLateMessage();
