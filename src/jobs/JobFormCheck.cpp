/*
 * checkJobForm returns either the first problem it meets, each naming the field concerned, or the
 * JobEntry to write. The required-field checks follow runningHoursEnabled, while the kind of job
 * written follows dateJobChoice. Number fields go through readNumber, which uses the strict
 * wholeNumber parse, and dates go through dates::fromText.
 */
#include "jobs/JobFormCheck.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"
#include "jobs/JobRules.h"

namespace {

const QString kWrongIssuedDate =
    QStringLiteral("The issued date that you have entered is reported to be the wrong format! "
                   "Please type a valid date (e.g dd.mm.yyyy) in this field!");

const QString kNoRunningHours =
    QStringLiteral("The running hours interval and expired running hours fields cannot both be "
                   "empty!");

// A number field that is written only when it is not empty.
std::optional<FormProblem> readNumber(const QString& text, const char* field,
                                      std::optional<int>& out) {
    // An empty field leaves out as it was, so the JobEntry member keeps its default; any other
    // text must pass wholeNumber, which also trims it.
    if (text.isEmpty())
        return std::nullopt;
    out = wholeNumber(text);
    if (!out)
        return FormProblem{notWholeNumberMessage(text), QLatin1String(field),
                           FormProblem::Fix::Keep, true};
    return std::nullopt;
}

} // namespace

QString wrongExpireDateMessage() {
    return QStringLiteral("The expire date that you have entered is reported to be the wrong "
                          "format! Please type a valid date (e.g dd.mm.yyyy) in this field!");
}

QString expireDateTooLateMessage() {
    return QStringLiteral("The expire date would fall after the year 9999, which cannot be "
                          "saved. Please use a shorter interval.");
}

std::variant<JobEntry, FormProblem> checkJobForm(const JobForm& form) {
    const bool nameEmpty = form.name.trimmed().isEmpty();
    if (form.runningHoursEnabled) {
        // A trimmed interval of exactly "0" counts as missing, as " 0 " does; an empty interval
        // passes here and is handled by the next check.
        if (nameEmpty || form.runningHoursInterval.trimmed() == QLatin1String("0"))
            return FormProblem{QStringLiteral("The description and running hours interval field "
                                              "are required fields!"),
                               nameEmpty ? QStringLiteral("JobName")
                                         : QStringLiteral("RHoursInterval")};
        // With neither, the job would never fall due.
        if (form.runningHoursInterval.trimmed().isEmpty() && form.dueHours.trimmed().isEmpty())
            return FormProblem{kNoRunningHours, QStringLiteral("RHoursInterval")};
    } else if (nameEmpty || form.intervalCount.trimmed().isEmpty()) {
        return FormProblem{
            QStringLiteral("The description and date interval field are required fields!"),
            nameEmpty ? QStringLiteral("JobName") : QStringLiteral("IntervalDate")};
    }
    // The due date is checked only when its field is enabled.
    if (form.dueDateEnabled && !dates::fromText(form.dueDate).isValid())
        return FormProblem{wrongExpireDateMessage(), QStringLiteral("ExpiredDate"),
                           FormProblem::Fix::Clear};

    JobEntry entry;
    entry.isDateJob = form.dateJobChoice;
    if (form.dateJobChoice) {
        // A calendar job stores zero for both running-hour fields, whatever the form holds.
        entry.intrvGangTimer = 0;
        entry.gangTForfall = 0;
        if (auto problem = readNumber(form.intervalCount, "IntervalDate", entry.intrvDato))
            return *problem;
        // Every sign-out moves the job this far from its day; refuse what it could not store.
        if (entry.intrvDato && IntervalUnits().contains(form.unit) &&
            !DueDateFromToday(*entry.intrvDato, form.unit, dates::today()))
            return FormProblem{expireDateTooLateMessage(), QStringLiteral("IntervalDate")};
        entry.forfDato = dates::fromText(form.dueDate);
        entry.aarMnd = form.unit;
    } else {
        if (auto problem =
                readNumber(form.runningHoursInterval, "RHoursInterval", entry.intrvGangTimer))
            return *problem;
        if (auto problem = readNumber(form.dueHours, "ExpiredRHours", entry.gangTForfall))
            return *problem;
        // A running-hour job leaves intrvDato at its default and is written with the fixed unit
        // "Mnds".
        entry.aarMnd = QStringLiteral("Mnds");
    }
    // The issued date is optional; only a non-empty text has to parse.
    if (!form.certIssuedDate.isEmpty()) {
        entry.sUtstDato = dates::fromText(form.certIssuedDate);
        if (!entry.sUtstDato.isValid())
            return FormProblem{kWrongIssuedDate, QStringLiteral("CertificateBtn")};
    }
    entry.myndighet = form.certAuthority;

    // Without a counter id, a running-hour job links to the main component number derived from
    // subCompNr, and any other job links to "0".
    if (!form.counterId.trimmed().isEmpty())
        entry.hListGTID = form.counterId;
    else
        entry.hListGTID =
            form.runningHoursEnabled ? MainCompNrOf(form.subCompNr) : QStringLiteral("0");
    // compNr takes the main number, while underCompN keeps the number as it was given.
    entry.compNr = MainCompNrOf(form.subCompNr);
    entry.underCompN = form.subCompNr;
    entry.jobbType = form.jobType;
    entry.jobbordre = form.name;
    entry.jobbdescr = form.description;
    entry.department = form.department;
    return entry;
}
