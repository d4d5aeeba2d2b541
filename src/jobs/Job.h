#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One Jobber row as the job windows read it: numbers as their stored text, dates in the
// user's short format (empty when none).
struct Job {
    qint64 id = 0;
    QString underCompN;
    QString hListGTID;
    bool isDateJob = false;
    QString jobbType;
    QString jobbordre;
    QString jobbdescr;
    QString department;
    QString forfDato;
    QString intrvDato;
    QString aarMnd;
    QString gangTForfall;
    QString intrvGangTimer;
    QString myndighet;
    QString sUtstDato;

    // The due hours read as a whole number; 0 when they are not one. The job lists and
    // the sign-out tell the two kinds apart by this alone.
    int dueHours() const;
};
