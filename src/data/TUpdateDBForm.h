#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class TDataForm;

// Brings a database of an older layout to the current one. Every step decides from the
// columns that are there, so an up-to-date database passes untouched and the two data
// migrations run exactly once: each migration commits together with the column that
// marks it done.
class TUpdateDBForm {
public:
    // Answers the counter that serves a component number ("0" for none).
    using CounterLookup = std::function<QString(const QString& componentNr)>;

    TUpdateDBForm(TDataForm& data, CounterLookup findCounterNr);

    // Runs the inherited steps (which swallow their failures), then Quorvel's numbered
    // steps; answers the failure of a numbered step, which leaves the database as it was.
    Status Upgrade();

    // Each step swallows its failure: the column stays missing and the step runs again
    // at the next start.
    void AddJobDescription();
    void AddCounterChangeDate();
    void WidenCounterNumber();
    void WidenJobCounterLink();
    void RelinkJobCounters();

    // Splits "name\ndescription" texts of older releases into Jobbordre and Jobbdescr.
    static void splitJobName(const QString& stored, QString* name, QString* description);

private:
    static Status SplitJobNames(const QSqlDatabase& db);
    void widenToText(const QString& table, const QString& column);

    TDataForm& m_data;
    CounterLookup m_findCounterNr;
};
