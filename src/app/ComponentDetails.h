#pragma once

#include "data/Result.h"
#include "planning/JobPlans.h"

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
// The Jobs tab's rows, with what each row's plan needs, in the same order.
struct JobRows : Rows {
    QList<ListedJob> jobs;
};

// Jobs in stored order; a job with due hours is a running-hour job, whatever else it says.
Result<JobRows> loadJobs(const QSqlDatabase& db, const QString& number);
// History oldest first, with the name and type of its job (empty once the job is gone).
Result<Rows> loadHistory(const QSqlDatabase& db, const QString& number);
Result<Rows> loadSpareParts(const QSqlDatabase& db, const QString& number);

// A stored date in the user's format, with the time of day when one is stored.
QString storedDateText(const QVariant& stored);

} // namespace details
