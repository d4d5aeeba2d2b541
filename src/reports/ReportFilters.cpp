#include "reports/ReportFilters.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"
#include "jobs/JobFormCheck.h"

QString wrongHoursText() {
    return QStringLiteral("The number that you have entered is reported to be the wrong "
                          "format! Please type a valid number in this field!");
}

std::variant<JobOrderFilter, FilterProblem> checkJobOrderFilter(const QString& dateText,
                                                                const QString& hoursText) {
    JobOrderFilter filter;
    filter.dueBy = dates::fromText(dateText);
    if (!filter.dueBy.isValid())
        return FilterProblem{wrongExpireDateMessage(), 0};
    if (!hoursText.trimmed().isEmpty()) {
        filter.hoursBy = wholeNumber(hoursText);
        if (!filter.hoursBy)
            return FilterProblem{wrongHoursText(), 1};
    }
    return filter;
}
