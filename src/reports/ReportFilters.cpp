/*
 * Turns the job-orders dialog's two texts into a JobOrderFilter, or into the first problem found
 * together with the field it clears.
 */
#include "reports/ReportFilters.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"
#include "jobs/JobFormCheck.h"

QString wrongHoursText() {
    return QStringLiteral("The number that you have entered is reported to be the wrong "
                          "format! Please type a valid number in this field!");
}

std::variant<JobOrderFilter, FormProblem> checkJobOrderFilter(const QString& dateText,
                                                              const QString& hoursText) {
    JobOrderFilter filter;
    filter.dueBy = dates::fromText(dateText);
    // The date is checked first, so when both fields are wrong only the date's problem is shown.
    if (!filter.dueBy.isValid())
        return FormProblem{wrongExpireDateMessage(), QStringLiteral("ExpireDateEdit"),
                           FormProblem::Fix::Clear};
    // A blank or all-space hours text leaves hoursBy empty, and then only calendar jobs are
    // selected.
    if (!hoursText.trimmed().isEmpty()) {
        filter.hoursBy = wholeNumber(hoursText);
        if (!filter.hoursBy)
            return FormProblem{wrongHoursText(), QStringLiteral("RunningHoursEdit"),
                               FormProblem::Fix::Clear};
    }
    return filter;
}
