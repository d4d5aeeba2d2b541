#pragma once

#include "data/Result.h"
#include "jobs/Job.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the four detail tabs show for one component number, as rows of texts made from
// what the cores read. A read that fails answers the driver's reason, never an empty tab.
namespace details {

struct Specification {
    QString serial;
    QString make;
    QString critical; // "Yes" or "No"; empty when there is no specification
    QString info;
};

// Rows of one list with the database key of each, in the same order.
struct Rows {
    QStringList ids;
    QList<QStringList> cells;
};

// Empty fields when the component has no specification.
Result<Specification> loadSpecification(const QSqlDatabase& db, const QString& number);
// The Jobs tab's rows, with the job each row shows (for its plan), in the same order.
struct JobRows : Rows {
    JobList jobs;
};

// Jobs in stored order.
Result<JobRows> loadJobs(const QSqlDatabase& db, const QString& number);
// History oldest first, with the name and type of its job (empty once the job is gone).
Result<Rows> loadHistory(const QSqlDatabase& db, const QString& number);
Result<Rows> loadSpareParts(const QSqlDatabase& db, const QString& number);

} // namespace details
