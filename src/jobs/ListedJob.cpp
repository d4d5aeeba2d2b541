/*
 * Builds a ListedJob from a row's raw values; only its id, due facts and counter are filled, and
 * its texts stay empty.
 */
#include "jobs/ListedJob.h"

#include "data/Dates.h"

ListedJob listedJob(qint64 id, const QVariant& isDateJob, const QVariant& dueHours,
                    const QVariant& dueDate, const QString& counter) {
    ListedJob job;
    job.id = id;
    job.due = {isDateJob.toInt() != 0, dueHours.toInt(), dates::fromIso(dueDate.toString())};
    job.counter = counter;
    return job;
}
