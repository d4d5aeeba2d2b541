#pragma once

#include "data/Result.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// The jobs whose last postponement still holds: their due value is the one it set, so they
// have not been signed out (or had their due value edited) since.
namespace postpone {

struct PostponedJob {
    qint64 jobId = 0;
    QString component; // UNDERCOMPN
    QString jobName;   // Jobbordre
    QString dueBefore; // the due date in the user's format, or the due hours
    QString dueNow;
    QString reason;
    int times = 0; // every postponement of the job, this one included
    QString who;   // empty when the register had no users
    QString when;  // the date and time in the user's format
};

// Ordered by component number, then by job as the Jobs tab lists them.
Result<QList<PostponedJob>> postponedJobs(const QSqlDatabase& db);

// The IDs of the same jobs, for the lists that mark them.
Result<QSet<qint64>> postponedJobIds(const QSqlDatabase& db);

} // namespace postpone
