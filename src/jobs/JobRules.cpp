/*
 * Code tables and pure rules for jobs. The helpers in the anonymous namespace look codes up in two
 * fixed code/caption tables. The public functions build the code lists once, turn codes into
 * captions or long texts, compute due dates and due hours, classify a job by its stored due facts,
 * and decide expiry and which due value is shown. AdvanceJob ties the rules together: it parses
 * the sign-out texts, goes through FirstDueHours or DueDateFromToday, and answers either the job's
 * new due value or the reason it cannot move. No state is kept apart from the code lists built on
 * first use.
 */
#include "jobs/JobRules.h"

#include "data/Dates.h"
#include "data/WholeNumber.h"

#include <limits>

namespace {

// One row of a code table: the code that typed text is compared against, and the caption shown for
// it. Both point to string literals that live for the whole program.
struct CodeText {
    const char* code;
    const char* caption;
};

const CodeText kJobTypes[] = {{"Kla", "Clasrelated jobs"},
                              {"Ser", "Renewall certificate"},
                              {"Bes", "Visual inspection"},
                              {"Kon", "Controll/Maintenance"}};

const CodeText kDepartments[] = {{"D", "Deck"}, {"M", "Machine"}, {"E", "Electric"}};

// Linear search in which the first exact, case-sensitive match wins. A blank code finds nothing,
// since no table code is empty.
template <size_t N> const CodeText* find(const CodeText (&table)[N], const QString& code) {
    for (const CodeText& entry : table) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

// Codes in table order, so the lists offered to the boxes follow the order of the arrays above.
template <size_t N> QStringList codesOf(const CodeText (&table)[N]) {
    QStringList codes;
    for (const CodeText& entry : table)
        codes << QLatin1String(entry.code);
    return codes;
}

// The caption of a known code, else `current`.
template <size_t N>
QString captionOf(const CodeText (&table)[N], const QString& code, const QString& current) {
    const CodeText* entry = find(table, code);
    return entry ? QLatin1String(entry->caption) : current;
}

// "code (caption)" for a known code; nothing otherwise.
template <size_t N>
std::optional<QString> longText(const CodeText (&table)[N], const QString& code) {
    const CodeText* entry = find(table, code);
    if (!entry)
        return std::nullopt;
    // For code "Kla" this gives "Kla (Clasrelated jobs)".
    return QStringLiteral("%1 (%2)").arg(code, QLatin1String(entry->caption));
}

// Keeps a date only when dates::storable accepts it, so callers get nothing instead of a date the
// store cannot hold.
std::optional<QDate> storableDate(const QDate& date) {
    return dates::storable(date) ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

const QStringList& JobTypeCodes() {
    // Built once, on the first call. A function-local static is initialised thread-safely, and the
    // returned reference stays valid for the program's life.
    static const QStringList codes = codesOf(kJobTypes);
    return codes;
}

const QStringList& DepartmentCodes() {
    static const QStringList codes = codesOf(kDepartments);
    return codes;
}

const QStringList& IntervalUnits() {
    static const QStringList units = {QStringLiteral("Days"), QStringLiteral("Mnds"),
                                      QStringLiteral("Years")};
    return units;
}

QString JobTypeCaption(const QString& code, const QString& current) {
    return captionOf(kJobTypes, code, current);
}

QString JobTypeLongText(const QString& code) {
    // An unknown code that is not blank is shown as typed; a blank or whitespace-only code gets
    // the placeholder text.
    return longText(kJobTypes, code)
        .value_or(code.trimmed().isEmpty() ? QStringLiteral("(No job type selected)") : code);
}

QString DepartmentCaption(const QString& code, const QString& current) {
    return captionOf(kDepartments, code, current);
}

QString DepartmentLongText(const QString& code) {
    // Unlike the job type, blanks are not trimmed here.
    return longText(kDepartments, code)
        .value_or(code.isEmpty() ? QStringLiteral("(No department selected)") : code);
}

std::optional<QDate> DueDateFromToday(int count, const QString& unit, const QDate& today) {
    // Months and years both become a month count held in 64 bits, so count * 12 cannot wrap. For
    // example, 200000000 Years gives 2400000000 months, which is above INT_MAX, so the function
    // answers nothing instead of a wrapped count.
    qint64 months = 0;
    if (unit == QLatin1String("Days"))
        return storableDate(today.addDays(count));
    if (unit == QLatin1String("Mnds"))
        months = count;
    else if (unit == QLatin1String("Years"))
        months = qint64(count) * 12;
    else
        return std::nullopt;
    if (months > std::numeric_limits<int>::max() || months < std::numeric_limits<int>::min())
        return std::nullopt;
    return storableDate(today.addMonths(int(months)));
}

std::optional<int> FirstDueHours(int interval, int currentHours) {
    // The sum is taken in 64 bits first: 2147483000 + 1000 = 2147484000 exceeds INT_MAX and
    // answers nothing instead of wrapping to a negative value.
    const qint64 sum = qint64(interval) + currentHours;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(sum);
}

JobKind jobKind(const JobDueState& job) {
    // A date job needs due hours of exactly 0 to be Calendar. A non-date job needs due hours
    // strictly above 0, so negative due hours fall to Neither.
    if (job.isDateJob && job.dueHours == 0)
        return JobKind::Calendar;
    if (!job.isDateJob && job.dueHours > 0)
        return JobKind::RunningHours;
    return JobKind::Neither;
}

bool IsJobExpired(const JobDueState& job, const QDate& today, std::optional<int> counterHours) {
    switch (jobKind(job)) {
    case JobKind::Calendar:
        // A null due date never expires, and a job that is due today already counts as expired.
        return job.dueDate.isValid() && job.dueDate <= today;
    case JobKind::RunningHours:
        // Without a counter reading the job is not expired. Reaching the due hours exactly counts:
        // due 5000 at a reading of 5000 is expired.
        return counterHours && job.dueHours <= *counterHours;
    case JobKind::Neither:
        break;
    }
    return false;
}

ShownDue listedDue(const JobDueState& job) {
    // Any non-zero value, negative included, shows hours here, while signOutDue needs a value
    // above 0. A row with -5 due hours is listed by hours but signs out by date.
    return job.dueHours != 0 ? ShownDue::Hours : ShownDue::Date;
}

ShownDue signOutDue(const JobDueState& job) {
    return job.dueHours > 0 ? ShownDue::Hours : ShownDue::Date;
}

std::variant<JobAdvance, AdvanceProblem> AdvanceJob(const SignOutFacts& facts, const QDate& today) {
    JobAdvance advance;
    // The hours path is taken only when the performed-hours field is enabled and not blank. The
    // new due hours are then the performed hours plus the interval: 12000 and 500 give 12500.
    if (facts.hoursPerformedEnabled && !facts.hoursPerformed.trimmed().isEmpty()) {
        const std::optional<int> performed = wholeNumber(facts.hoursPerformed);
        const std::optional<int> interval = wholeNumber(facts.intervalHours);
        if (!performed || !interval)
            return AdvanceProblem::NotANumber;
        const std::optional<int> due = FirstDueHours(*interval, *performed);
        if (!due)
            return AdvanceProblem::HoursTooLarge;
        advance.kind = JobAdvance::Kind::DueHours;
        advance.dueHours = *due;
        return advance;
    }
    const QString countText = facts.intervalCount.trimmed();
    // A blank interval count reads as 0, so a known unit moves the due date to today itself.
    const std::optional<int> count = countText.isEmpty() ? 0 : wholeNumber(countText);
    if (!count)
        return AdvanceProblem::NotANumber;
    const QString unit = facts.intervalUnit.trimmed();
    // An unknown or empty unit returns the default Unchanged advance, which is not a problem.
    if (!IntervalUnits().contains(unit))
        return advance; // the due date stays
    const std::optional<QDate> due = DueDateFromToday(*count, unit, today);
    if (!due)
        return AdvanceProblem::DateTooLate;
    advance.kind = JobAdvance::Kind::DueDate;
    advance.dueDate = *due;
    return advance;
}
