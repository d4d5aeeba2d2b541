/*
 * Checks a typed postponement in a fixed order and reports the first problem found, as a
 * FormProblem. checkPostponement first refuses the jobs cannotPostpone rejects and copies the old
 * due values. It then hands the typed value to the date or the hours check, by the job's kind, and
 * looks at the reason only after that check passes. A Postponement comes back only when every
 * check passes, with its old values ready for the store to compare with the job as it stands then.
 */
#include "postpone/PostponeRules.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"

namespace postpone {

namespace {

// Every problem with the typed due value puts the focus on the new-due field and keeps the text;
// `error` marks a value that could not be read at all, as against one outside the rules.
FormProblem atDue(const QString& message, bool error = false) {
    return FormProblem{message, QLatin1String(kNewDueField), FormProblem::Fix::Keep, error};
}

// The checks run from the value's form to its range: not before today, after the current due date,
// within the limit, then storable. For example, with a due date of 1 March and a limit of 90 days,
// 30 May is the latest date that passes.
std::optional<FormProblem> dateProblem(const DueNow& job, const QString& typed, const QDate& today,
                                       const Limits& limits, QDate* newDate) {
    *newDate = dates::fromText(typed.trimmed());
    if (!newDate->isValid())
        return atDue(QStringLiteral("\"%1\" is not a date. Please type the new due date as %2.")
                         .arg(typed.trimmed(), dates::format()),
                     true);
    // For a job overdue by more than the limit, no date passes both this check and the limit
    // check.
    if (*newDate < today)
        return atDue(QStringLiteral("The new due date cannot be before today."));
    if (*newDate <= job.dueDate)
        return atDue(QStringLiteral("The new due date must be after the current due date %1.")
                         .arg(dates::toText(job.dueDate)));
    if (job.dueDate.daysTo(*newDate) > limits.days)
        return atDue(QStringLiteral("A job can be postponed at most %1 days past its due date "
                                    "(MaxPostponeDays): no later than %2.")
                         .arg(limits.days)
                         .arg(dates::toText(job.dueDate.addDays(limits.days))));
    if (!dates::storable(*newDate))
        return atDue(QStringLiteral("The new due date cannot be stored."));
    return std::nullopt;
}

std::optional<FormProblem> hoursProblem(const DueNow& job, const QString& typed,
                                        const Limits& limits, int* newHours) {
    // The hours are only written through newHours once they parse as a whole number.
    const std::optional<int> hours = wholeNumber(typed.trimmed());
    if (!hours)
        return atDue(QStringLiteral("Please type the new due hours as a whole number."), true);
    *newHours = *hours;
    // A job without a counter skips this check; hours equal to the reading pass it.
    if (job.counterHours && *hours < *job.counterHours)
        return atDue(QStringLiteral("The new due hours cannot be below the counter's reading of "
                                    "%1 hours.")
                         .arg(*job.counterHours));
    if (*hours <= job.dueHours)
        return atDue(QStringLiteral("The new due hours must be above the current due hours %1.")
                         .arg(job.dueHours));
    // The values are widened to qint64 so that neither the difference nor the stated maximum can
    // overflow int. For example, due hours of 1200 and a limit of 500 allow up to 1700, so 1701 is
    // refused.
    if (qint64(*hours) - job.dueHours > limits.hours)
        return atDue(QStringLiteral("A job can be postponed at most %1 running hours past its due "
                                    "hours (MaxPostponeHours): no more than %2.")
                         .arg(limits.hours)
                         .arg(qint64(job.dueHours) + limits.hours));
    return std::nullopt;
}

} // namespace

std::optional<QString> cannotPostpone(const DueNow& job) {
    // A running-hour job always passes here, even with due hours of 0; only the two cases below
    // are refused.
    if (job.kind == JobKind::Neither)
        return QStringLiteral("The job has neither a due date nor due hours of its own, so it "
                              "cannot be postponed.");
    if (job.kind == JobKind::Calendar && !job.dueDate.isValid())
        return QStringLiteral("The job has no due date, so it cannot be postponed.");
    return std::nullopt;
}

std::variant<Postponement, FormProblem> checkPostponement(const DueNow& job, const QString& newDue,
                                                          const QString& reason, const QDate& today,
                                                          const Limits& limits) {
    // The problem names no field, since nothing typed can put it right.
    if (const std::optional<QString> refusal = cannotPostpone(job))
        return FormProblem{*refusal, {}, FormProblem::Fix::Keep, false};
    Postponement postponement;
    postponement.jobId = job.jobId;
    postponement.kind = job.kind;
    postponement.oldDate = job.dueDate;
    postponement.oldHours = job.dueHours;
    const std::optional<FormProblem> problem =
        job.kind == JobKind::Calendar
            ? dateProblem(job, newDue, today, limits, &postponement.newDate)
            : hoursProblem(job, newDue, limits, &postponement.newHours);
    if (problem)
        return *problem;
    // The reason is trimmed before it is stored, and a reason of spaces only counts as blank.
    postponement.reason = reason.trimmed();
    if (postponement.reason.isEmpty())
        return FormProblem{QStringLiteral("Please give the reason why the job is postponed."),
                           QLatin1String(kReasonField), FormProblem::Fix::Keep, false};
    return postponement;
}

} // namespace postpone
