/*
 * Turns the four typed texts of the "Filter history" dialog into a checked HistoryFilter, and
 * turns that filter into an SQL condition with bound values. CheckHistoryFilter runs the box
 * checks in a fixed order and returns the first FormProblem. Only when every box passes does it
 * parse the texts again and build the filter. condition() then gives the where text and its params
 * in the same order as the ? placeholders.
 */
#include "search/HistoryFilter.h"

#include "data/ComponentNumber.h"
#include "data/Dates.h"
#include "data/WholeNumber.h"

const QString kWrongHistoryDateFormat = QStringLiteral(
    "The from or to date that you have entered is reported to be the wrong format! Please type "
    "a valid date (e.g dd.mm.yyyy) in this field!");
const QString kWrongMainComponentFormat = QStringLiteral(
    "The main component number from or to that you have entered is reported to be the wrong "
    "format. Please type a valid number. Note that sub components are not supperted.");

HistoryFilter::Condition HistoryFilter::condition() const {
    Condition result;
    // The start bound is inclusive and the end bound is strictly below isoDayEnd(to), so the two
    // date params must stay in this order: from first, then the end value of the last day.
    result.where = QStringLiteral("DatoUFRT >= ? AND DatoUFRT < ?");
    result.params << dates::toIso(from) << dates::isoDayEnd(to);
    if (mainComponents) {
        // mainNrSql wraps UNDERCOMPN, so the range is compared against the main number. BETWEEN
        // includes both ends, as MainComponentRange::contains does. The two numbers are appended
        // after the dates to match the placeholder order.
        result.where += QStringLiteral(" AND %1 BETWEEN ? AND ?")
                            .arg(component::mainNrSql(QStringLiteral("UNDERCOMPN")));
        result.params << mainComponents->from << mainComponents->to;
    }
    return result;
}

HistoryFilterTexts DefaultHistoryFilterTexts(const QDate& today) {
    // The start is 180 days before today and the end is today itself. The two blank component
    // texts give a filter with no component range.
    return {dates::toText(today.addDays(-180)), dates::toText(today), QString(), QString()};
}

bool HistoryDateTextPasses(const QString& text) {
    return dates::fromText(text).isValid();
}

bool MainComponentTextPasses(const QString& text) {
    // A box holding only spaces counts as blank and passes.
    return text.trimmed().isEmpty() || wholeNumber(text).has_value();
}

std::variant<HistoryFilter, FormProblem> CheckHistoryFilter(const HistoryFilterTexts& texts) {
    // Every refusal carries the object name of its box and Fix::Clear, so the shown problem
    // empties that box.
    const auto refused = [](const char* field, const QString& message) {
        return FormProblem{message, QLatin1String(field), FormProblem::Fix::Clear};
    };
    if (!HistoryDateTextPasses(texts.fromDate))
        return refused("FromDateEdit", kWrongHistoryDateFormat);
    if (!HistoryDateTextPasses(texts.toDate))
        return refused("ToDateEdit", kWrongHistoryDateFormat);
    if (!MainComponentTextPasses(texts.mainFrom))
        return refused("MainCompFromEdit", kWrongMainComponentFormat);
    if (!MainComponentTextPasses(texts.mainTo))
        return refused("MainCompToEdit", kWrongMainComponentFormat);

    HistoryFilter filter;
    filter.from = dates::fromText(texts.fromDate);
    filter.to = dates::fromText(texts.toDate);
    filter.fromText = texts.fromDate;
    filter.toText = texts.toDate;
    // "0" in the from box means every component, as a blank does.
    if (!texts.mainFrom.trimmed().isEmpty() && texts.mainFrom != QLatin1String("0")) {
        // A blank "to" is the "from" number: the one main component, whichever button or
        // key closed the dialog.
        const int from = *wholeNumber(texts.mainFrom);
        // The dereference relies on the check above: a non-blank "from" that passed must parse.
        // Example: "12" with a blank "to" gives 12..12, and "12" with "15" gives 12..15.
        filter.mainComponents = MainComponentRange{from, wholeNumber(texts.mainTo).value_or(from)};
    }
    return filter;
}
