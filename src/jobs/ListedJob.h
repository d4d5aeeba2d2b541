#pragma once

#include "jobs/JobRules.h"

#include <QList>
#include <QString>
#include <QVariant>

// One job as the lists and plans show it, read once with the rows of a list: the facts its
// kind, expiry and plan are decided by, and its texts as the list shows them.
struct ListedJob {
    qint64 id = 0;
    QString component;    // UNDERCOMPN
    QString type;         // JobbType
    QString order;        // Jobbordre
    QString department;   // Department
    QString dueDateText;  // ForfDato in the user's short format; empty when none
    QString dueHoursText; // GangTForfall as stored; "0" for calendar jobs
    JobDueState due;      // IsDateJob, GangTForfall, ForfDato; NULL reads as false, 0, no date
    QString counter;      // HListGTID
};
// Moved in memory as bytes when a list of them grows: its members are all relocatable.
Q_DECLARE_TYPEINFO(ListedJob, Q_RELOCATABLE_TYPE);
using ListedJobs = QList<ListedJob>;

// The due facts and counter of a stored row: IsDateJob, GangTForfall and ForfDato (ISO) as
// stored, NULL reading as false, 0 and no date.
ListedJob listedJob(qint64 id, const QVariant& isDateJob, const QVariant& dueHours,
                    const QVariant& dueDate, const QString& counter);
