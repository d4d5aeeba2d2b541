/*
 * Turns the fields of the expired-jobs search dialog into a checked ExpiredSearch, or into a
 * FormProblem naming the field to correct and how to correct it. Also holds the dialog's messages
 * and the texts of its two boxes.
 */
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
    // The index in this list is taken as the ExpiredFilterKind, so the order must follow the enum.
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

std::variant<ExpiredSearch, FormProblem> CheckExpiredSearch(const ExpiredSearchForm& form) {
    using Fix = FormProblem::Fix;
    const QString dateField = QStringLiteral("DateEdit");
    const QString hoursField = QStringLiteral("RunningHoursEdit");
    // The date is checked before anything else, even for today's expired jobs: a shown, non-blank
    // date that does not parse stops the search and the field is reset to today. A blank date
    // passes this check.
    const bool dateTyped = form.dateShown && !form.dateText.trimmed().isEmpty();
    const QDate date = dates::fromText(form.dateText);
    if (dateTyped && !date.isValid())
        return FormProblem{kWrongExpireDateFormat, dateField, Fix::SetToday};

    ExpiredSearch search;
    search.kind = form.kind;
    // Only these two kinds compare the code, so the other kinds leave filterValue empty.
    if (form.kind == ExpiredFilterKind::Department || form.kind == ExpiredFilterKind::ClassJobs)
        search.filterValue = form.filterValue;
    if (form.kind == ExpiredFilterKind::TodaysExpired)
        return search;

    // A shown hours field takes precedence over the date. A blank figure asks for a value, and one
    // that is not a whole number clears the field.
    if (form.hoursShown) {
        if (form.hoursText.trimmed().isEmpty())
            return FormProblem{kEnterHoursOrDate, hoursField};
        const std::optional<int> hours = wholeNumber(form.hoursText);
        if (!hours)
            return FormProblem{kWrongRunningHoursFormat, hoursField, Fix::Clear};
        search.dueHoursAtMost = hours;
        return search;
    }
    if (form.dateShown) {
        if (!dateTyped)
            return FormProblem{kEnterHoursOrDate, dateField};
        search.dueOnOrBefore = date;
        return search;
    }
    // Neither field is shown, so the problem points at the hours field.
    return FormProblem{kEnterHoursOrDate, hoursField};
}
