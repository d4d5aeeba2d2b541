#pragma once

#include "office/Pg.h"

#include <QDate>
#include <QString>

// Rows put straight into the office's copies of a vessel's register, for the fleet pages'
// tests and benchmark: the pages read these tables whatever brought the rows.
namespace fleetdata {

struct Job {
    qint64 id = 0;
    QString component, name;
    QDate due;           // a calendar job when valid
    qint64 dueHours = 0; // else a running-hour job on `counter`
    QString counter;
};

Status addJob(pg::Connection& db, int vesselId, const Job& job);
Status addComponent(pg::Connection& db, int vesselId, const QString& number, const QString& name);
Status addReading(pg::Connection& db, int vesselId, const QString& counter, const QDate& date,
                  qint64 hours);
// A user of the fleet pages with the password "correct horse".
int addUser(pg::Connection& db, const QString& name, bool superintendent,
            const QStringList& vessels = {});
inline const QString kPassword = QStringLiteral("correct horse");

} // namespace fleetdata
