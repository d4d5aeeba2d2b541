/*
 * Turns the change log window's typed filter into a Filter, or into the first FormProblem found.
 * The checks run in a fixed order: the first day, the last day, the two days together, then the
 * user, then the component. A user passes when their name matches one of the known names in any
 * letter case. A component passes when it is a whole number, optionally followed by dot-separated
 * levels. knownUsers builds that list of names from the register's users and the journal's user
 * names, keeping one spelling per name.
 */
#include "changelog/FilterCheck.h"

#include "data/CaseFold.h"
#include "data/ComponentNumber.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "data/WholeNumber.h"

#include <QSet>

namespace changelog {

namespace {

// A main number, then any levels below it: 601, 601.1, 601.1.2.
bool isComponentNumber(const QString& text) {
    // The number is trimmed first, so blanks around it are forgiven; a blank inside it, as in "601
    // .1", refuses it.
    const QString number = text.trimmed();
    if (component::hasInnerBlank(number))
        return false;
    const QStringList levels = number.split(QLatin1Char('.'));
    // Only the first level must be a whole number. For "601.1" the levels are "601" and "1", and
    // "601" is checked here; ".1" fails at this point because its first level is empty.
    if (!wholeNumber(levels.first()))
        return false;
    // An empty level refuses the number. "601." splits into "601" and an empty level, so it is
    // refused, and so is "601..2".
    return std::none_of(levels.begin(), levels.end(),
                        [](const QString& level) { return level.isEmpty(); });
}

QString notADate(const QString& text) {
    // The example date is today's date in the user's own format, so the hint always shows a date
    // the parser accepts.
    return QStringLiteral("\"%1\" is not a date. Type a date such as %2, or leave the box empty.")
        .arg(text.trimmed(), dates::toText(dates::today()));
}

} // namespace

const QList<KindChoice>& kindChoices() {
    static const QList<KindChoice> choices = {
        {RecordKind::Any, QStringLiteral("All records")},
        {RecordKind::Components, QStringLiteral("Components")},
        {RecordKind::Jobs, QStringLiteral("Jobs")},
        {RecordKind::History, QStringLiteral("History")},
        {RecordKind::SpareParts, QStringLiteral("Spare parts")},
        {RecordKind::Suppliers, QStringLiteral("Suppliers")},
        {RecordKind::Specifications, QStringLiteral("Specifications")},
        {RecordKind::Counters, QStringLiteral("Counters and readings")},
        {RecordKind::Users, QStringLiteral("Users and sign-ins")},
        {RecordKind::Register, QStringLiteral("Whole register")},
    };
    return choices;
}

std::variant<Filter, FormProblem> checkFilter(const FilterTexts& texts,
                                              const QStringList& knownUsers) {
    Filter filter;
    filter.kind = texts.kind;
    // The date is stored whatever the text is, and a blank box always passes. Only text that is
    // not blank and does not parse to a valid date stops the check.
    const auto day = [](const QString& text, QDate* date) {
        *date = dates::fromText(text.trimmed());
        return text.trimmed().isEmpty() || date->isValid();
    };
    if (!day(texts.from, &filter.from))
        return FormProblem{notADate(texts.from), QStringLiteral("edtFrom"), FormProblem::Fix::Keep,
                           true};
    if (!day(texts.to, &filter.to))
        return FormProblem{notADate(texts.to), QStringLiteral("edtTo"), FormProblem::Fix::Keep,
                           true};
    // The order is checked only when both days are set. Because only a strictly later first day is
    // refused, the same day in both boxes is a valid one-day filter.
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to)
        return FormProblem{QStringLiteral("The first day, %1, is after the last day, %2.")
                               .arg(dates::toText(filter.from), dates::toText(filter.to)),
                           QStringLiteral("edtFrom")};

    filter.user = texts.user.trimmed();
    if (!filter.user.isEmpty()) {
        // The typed name is folded once and each known name is folded as it is compared, so
        // "ADMIN" typed finds "admin" in the list. The filter keeps the spelling the user typed.
        const QString wanted = foldCase(filter.user);
        if (std::none_of(knownUsers.begin(), knownUsers.end(),
                         [&](const QString& name) { return foldCase(name) == wanted; }))
            return FormProblem{
                QStringLiteral("No user named \"%1\" is known to this register.").arg(filter.user),
                QStringLiteral("cbUser")};
    }

    filter.component = texts.component.trimmed();
    if (!filter.component.isEmpty() && !isComponentNumber(filter.component))
        return FormProblem{QStringLiteral("\"%1\" is not a component number. Type a number such as"
                                          " 601 or 601.1, or leave the box empty.")
                               .arg(filter.component),
                           QStringLiteral("edtComponent"), FormProblem::Fix::Keep, true};
    return filter;
}

Result<QStringList> knownUsers(const QSqlDatabase& db) {
    QStringList names;
    QSet<QString> seen;
    const Status status = sql::forEachRow(
        db,
        QStringLiteral("SELECT Navn FROM Brukere UNION SELECT UserName FROM Endringslogg"
                       " WHERE UserName <> '' ORDER BY 1"),
        {}, [&](const sql::RowReader& row) {
            const QString name = row.text(0);
            // SQL UNION drops only exact duplicates, so spellings that differ only in case arrive
            // here as separate rows. The first spelling in sorted order is kept and the later ones
            // are skipped.
            if (!seen.contains(foldCase(name))) {
                seen.insert(foldCase(name));
                names << name;
            }
        });
    // A failed read returns its status alone, never a partial list of names.
    if (!status)
        return status;
    return names;
}

} // namespace changelog
