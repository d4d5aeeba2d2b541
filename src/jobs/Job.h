#pragma once

#include "jobs/JobRules.h"

#include <QList>
#include <QString>

// One stored job (a Jobber row) as every window reads it: the facts its kind, expiry and
// plan are decided by, and its values as the windows show them. A read that does not need
// a column leaves its text empty.
struct Job {
    qint64 id = 0;
    QString component;         // UNDERCOMPN
    QString counter;           // HListGTID
    QString type;              // JobbType
    QString name;              // Jobbordre
    QString description;       // Jobbdescr
    QString department;        // Department
    JobDueState due;           // IsDateJob, GangTForfall, ForfDato
    QString dueDateText;       // ForfDato in the user's short format; empty when none
    QString dueTimeText;       // the time of day stored with ForfDato; empty when none
    QString dueHoursText;      // GangTForfall as stored
    QString intervalHoursText; // IntrvGangTimer as stored
    QString intervalCountText; // IntrvDato as stored
    QString intervalUnit;      // AarMnd
    QString authority;         // Myndighet
    QString issuedText;        // SUtstDato in the user's short format; empty when none
};
// Moved in memory as bytes when a list of them grows: its members are all relocatable.
Q_DECLARE_TYPEINFO(Job, Q_RELOCATABLE_TYPE);
using JobList = QList<Job>;
