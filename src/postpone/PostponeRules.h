#pragma once

#include "data/FormProblem.h"
#include "jobs/JobRules.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

// How far a job may be put off, and the checks a postponement passes before it is stored.
namespace postpone {

// From the settings MaxPostponeDays and MaxPostponeHours: how far past its current due value
// a job may be postponed.
struct Limits {
    int days = 90;
    int hours = 500;
};

// A job's due value as it stands, what the dialog shows and a postponement moves.
struct DueNow {
    qint64 jobId = 0;
    QString component; // UNDERCOMPN
    QString jobName;   // Jobbordre
    JobKind kind = JobKind::Neither;
    QDate dueDate;                   // a calendar job's ForfDato
    int dueHours = 0;                // a running-hour job's GangTForfall
    std::optional<int> counterHours; // the reading of its counter; none without one
};

// One postponement, checked: the due value before and after, and why.
struct Postponement {
    qint64 jobId = 0;
    JobKind kind = JobKind::Neither;
    QDate oldDate;
    QDate newDate;
    int oldHours = 0;
    int newHours = 0;
    QString reason;
};

// The controls a problem puts the focus on.
inline constexpr char kNewDueField[] = "NewDueEdit";
inline constexpr char kReasonField[] = "ReasonEdit";

// Why a job of this kind cannot be postponed at all, or nothing when it can.
std::optional<QString> cannotPostpone(const DueNow& job);

// The typed new due value (a date in the user's short format for a calendar job, whole hours
// for a running-hour job) and the reason, checked against the job as it stands: the new
// value must lie after the current one, not before today or below the counter's reading, and
// within the limit; the reason must not be blank.
std::variant<Postponement, FormProblem> checkPostponement(const DueNow& job, const QString& newDue,
                                                          const QString& reason, const QDate& today,
                                                          const Limits& limits);

} // namespace postpone
