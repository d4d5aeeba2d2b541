#include "search/ExpiredSearchCheck.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"

const QString kWrongExpireDateFormat = QStringLiteral(
    "The expire date that you have entered is reported to be the wrong format! Please type a "
    "valid date (e.g dd.mm.yyyy or whatever is set as dateformat in your computer) in this "
    "field!");
// The six trailing blanks are part of the text the users know.
const QString kEnterHoursOrDate =
    QStringLiteral("You must enter a running hour number or date!      ");
const QString kWrongRunningHoursFormat = QStringLiteral(
    "The running hours that you have entered is reported to be the wrong format! Please type a "
    "valid number in this field!");
const QString kNoExpiredJobsFound = QStringLiteral("No expired jobs found!");
const QString kNoExpiredJobsToday = QStringLiteral("No expired jobs today!");

const QStringList& ExpiredFilterKindTexts() {
    static const QStringList texts = {QStringLiteral("Todays expired jobs"),
                                      QStringLiteral("All job types"),
                                      QStringLiteral("Departement"), QStringLiteral("Classjobs"),
                                      QStringLiteral("Certificate jobs")};
    return texts;
}

const QStringList& ExpiredValueKindTexts() {
    static const QStringList texts = {QStringLiteral("Date"), QStringLiteral("Running hours")};
    return texts;
}

std::variant<ExpiredSearch, ExpiredSearchProblem>
CheckExpiredSearch(const ExpiredSearchForm& form) {
    using Problem = ExpiredSearchProblem;
    const bool dateTyped = form.dateShown && !form.dateText.trimmed().isEmpty();
    const QDate date = dates::fromText(form.dateText);
    if (dateTyped && !date.isValid())
        return Problem{kWrongExpireDateFormat, Problem::Field::Date, Problem::Fix::SetToday};

    ExpiredSearch search;
    search.kind = form.kind;
    if (form.kind == ExpiredFilterKind::Department || form.kind == ExpiredFilterKind::ClassJobs)
        search.filterValue = form.filterValue;
    if (form.kind == ExpiredFilterKind::TodaysExpired)
        return search;

    if (form.hoursShown) {
        if (form.hoursText.trimmed().isEmpty())
            return Problem{kEnterHoursOrDate, Problem::Field::Hours, Problem::Fix::Keep};
        const std::optional<int> hours = wholeNumber(form.hoursText);
        if (!hours)
            return Problem{kWrongRunningHoursFormat, Problem::Field::Hours, Problem::Fix::Clear};
        search.dueHoursAtMost = hours;
        return search;
    }
    if (form.dateShown) {
        if (!dateTyped)
            return Problem{kEnterHoursOrDate, Problem::Field::Date, Problem::Fix::Keep};
        search.dueOnOrBefore = date;
        return search;
    }
    return Problem{kEnterHoursOrDate, Problem::Field::Hours, Problem::Fix::Keep};
}
