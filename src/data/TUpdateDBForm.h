#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

class TDataForm;

// Brings a database of an older layout to the current one. Every step decides from the
// columns that are there, so an up-to-date database passes untouched and the two data
// migrations run exactly once: each migration commits together with the column that
// marks it done.
class TUpdateDBForm {
public:
    explicit TUpdateDBForm(TDataForm& data);

    // Runs the inherited steps (which swallow their failures), then Quorvel's numbered
    // steps; answers the failure of a numbered step, which leaves the database as it was.
    Status Upgrade();

    // Each step swallows its failure, also a failed read of whether it is needed: the
    // column stays missing and the step runs again at the next start.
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
    // Whether the column that marks a step done is missing; false when that cannot be read.
    bool missing(const QString& table, const QString& column) const;

    TDataForm& m_data;
};
