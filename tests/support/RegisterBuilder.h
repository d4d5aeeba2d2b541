#pragma once

#include "TestEnvironment.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// Rows of a register for tests, each kind of row written the same way everywhere. Every
// adder fails the test when its insert fails. `more` adds columns or overrides the
// defaults of a row by name, for the odd rows (old imports, broken links) a test is about.
class RegisterBuilder {
public:
    using Fields = QList<std::pair<QString, QVariant>>;

    explicit RegisterBuilder(TestDatabase& t) : m_t(t) {}

    // HovedComp: a main component (the number as an int or as text, as the test needs).
    RegisterBuilder& main(const QVariant& nr, const QVariant& name);
    // UnderComp: `nr` hung below `parent` (a main or a sub number). Its main number is
    // the part of `nr` before the first full stop unless `mainNr` says otherwise.
    RegisterBuilder& sub(const QString& nr, const QString& parent, const QString& name,
                         const QString& mainNr = QString());

    // Gangtimer: a counter on `compNr` reading `reading` hours; returns its Id.
    qint64 counter(const QString& compNr, const QVariant& reading, const Fields& more = {});

    // Jobber: a calendar job named `name` on `compNr`, due `due`, every `interval` `unit`;
    // returns its ID.
    qint64 calendarJob(const QString& compNr, const QString& name, const QVariant& due,
                       const QVariant& interval, const QString& unit, const Fields& more = {});
    // Jobber: a running-hour job served by the counter on `counterNr`, due at `dueHours`,
    // every `intervalHours`; returns its ID.
    qint64 hourJob(const QString& compNr, const QString& counterNr, const QString& name,
                   const QVariant& dueHours, const QVariant& intervalHours,
                   const Fields& more = {});
    // Jobber: a row with UNDERCOMPN and only the columns given; returns its ID.
    qint64 job(const QString& compNr, const Fields& more = {});

    // Historikk: a history row of `compNr`; returns its ID.
    qint64 history(const QString& compNr, const Fields& more = {});
    // ResDeler: a spare part of `compNr`; returns its ID.
    qint64 part(const QString& compNr, const Fields& more = {});
    // Spesifikasjoner: the specification of `compNr`; returns its rowid.
    qint64 specification(const QString& compNr, const Fields& more = {});

private:
    qint64 insert(const QString& table, Fields fields, const Fields& more);

    TestDatabase& m_t;
};
