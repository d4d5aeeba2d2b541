/*
 * Writes test rows into a TestDatabase, one adder per table. main and sub pass fixed columns
 * straight to TestDatabase::insert and return the builder so calls can chain. The other adders
 * hand their default columns to the private insert, which lays the caller's `more` over them,
 * writes the row and then reads back the new row's rowid. That read comes straight after the
 * write, so each adder returns the row it just made.
 */
#include "RegisterBuilder.h"

#include "data/ComponentNumber.h"

#include <algorithm>

RegisterBuilder& RegisterBuilder::main(const QVariant& nr, const QVariant& name) {
    m_t.insert(QStringLiteral("HovedComp"), {QStringLiteral("CompNr"), QStringLiteral("Navnet")},
               {nr, name});
    return *this;
}

RegisterBuilder& RegisterBuilder::sub(const QString& nr, const QString& parent, const QString& name,
                                      const QString& mainNr) {
    // A null `mainNr` (the default) lets component::mainNr derive CompNr from `nr`. An empty but
    // non-null string is not null, so it is written as given.
    m_t.insert(QStringLiteral("UnderComp"),
               {QStringLiteral("CompNr"), QStringLiteral("UnderKompNr"), QStringLiteral("Teksten"),
                QStringLiteral("ParentNodeNr")},
               {mainNr.isNull() ? component::mainNr(nr) : mainNr, nr, name, parent});
    return *this;
}

qint64 RegisterBuilder::counter(const QString& compNr, const QVariant& reading,
                                const Fields& more) {
    return insert(QStringLiteral("Gangtimer"),
                  {{QStringLiteral("CompNr"), compNr}, {QStringLiteral("Idag"), reading}}, more);
}

qint64 RegisterBuilder::calendarJob(const QString& compNr, const QString& name, const QVariant& due,
                                    const QVariant& interval, const QString& unit,
                                    const Fields& more) {
    // A calendar job points at no counter (HListGTID "0") and zeroes both hour fields, so only its
    // date columns describe it. CompNr comes from component::MainCompNrOf, not from the caller.
    return insert(QStringLiteral("Jobber"),
                  {{QStringLiteral("UNDERCOMPN"), compNr},
                   {QStringLiteral("CompNr"), component::MainCompNrOf(compNr)},
                   {QStringLiteral("HListGTID"), QStringLiteral("0")},
                   {QStringLiteral("IsDateJob"), 1},
                   {QStringLiteral("Jobbordre"), name},
                   {QStringLiteral("ForfDato"), due},
                   {QStringLiteral("IntrvDato"), interval},
                   {QStringLiteral("AarMnd"), unit},
                   {QStringLiteral("GangTForfall"), 0},
                   {QStringLiteral("IntrvGangTimer"), 0}},
                  more);
}

qint64 RegisterBuilder::hourJob(const QString& compNr, const QString& counterNr,
                                const QString& name, const QVariant& dueHours,
                                const QVariant& intervalHours, const Fields& more) {
    // The hour job names its counter in HListGTID and leaves out ForfDato, IntrvDato and AarMnd,
    // so those columns get whatever the table gives an omitted column.
    return insert(QStringLiteral("Jobber"),
                  {{QStringLiteral("UNDERCOMPN"), compNr},
                   {QStringLiteral("CompNr"), component::MainCompNrOf(compNr)},
                   {QStringLiteral("HListGTID"), counterNr},
                   {QStringLiteral("IsDateJob"), 0},
                   {QStringLiteral("Jobbordre"), name},
                   {QStringLiteral("GangTForfall"), dueHours},
                   {QStringLiteral("IntrvGangTimer"), intervalHours}},
                  more);
}

qint64 RegisterBuilder::job(const QString& compNr, const Fields& more) {
    return insert(QStringLiteral("Jobber"), {{QStringLiteral("UNDERCOMPN"), compNr}}, more);
}

qint64 RegisterBuilder::history(const QString& compNr, const Fields& more) {
    return insert(QStringLiteral("Historikk"), {{QStringLiteral("UNDERCOMPN"), compNr}}, more);
}

qint64 RegisterBuilder::part(const QString& compNr, const Fields& more) {
    // ResDeler's column is spelled UnderCompN here. `more` is matched without regard to case, so
    // an override spelled UNDERCOMPN replaces it rather than adding a second column.
    return insert(QStringLiteral("ResDeler"), {{QStringLiteral("UnderCompN"), compNr}}, more);
}

qint64 RegisterBuilder::specification(const QString& compNr, const Fields& more) {
    return insert(QStringLiteral("Spesifikasjoner"), {{QStringLiteral("UnderKompNr"), compNr}},
                  more);
}

qint64 RegisterBuilder::insert(const QString& table, Fields fields, const Fields& more) {
    // Each `more` entry replaces a default of the same name, in any case, and keeps the default's
    // spelling; otherwise it is appended. Example: defaults {UNDERCOMPN: "1.2"} and more
    // {{"undercompn","3"},{"Status",1}} give INSERT INTO Jobber (UNDERCOMPN,Status) with "3" and
    // 1. A name repeated in `more` ends with its last value.
    for (const auto& [column, value] : more) {
        auto same = [&column](const auto& field) {
            return field.first.compare(column, Qt::CaseInsensitive) == 0;
        };
        if (auto found = std::find_if(fields.begin(), fields.end(), same); found != fields.end())
            found->second = value;
        else
            fields.append({column, value});
    }
    QStringList columns;
    QVariantList values;
    for (const auto& [column, value] : std::as_const(fields)) {
        columns << column;
        values << value;
    }
    m_t.insert(table, columns, values);
    // last_insert_rowid() is SQLite's id of the latest insert. It is read through value(), so a
    // failed read also fails the test.
    return m_t.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}
