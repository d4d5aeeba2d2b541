#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The rows of the job view of one sub component.
namespace component {

// Per job, in stored order: type, name, expire date, expire running hours, running-hour
// interval, date interval. A job with due hours is a running-hour job, as on the Jobs
// tab: the job dialog keeps the kind in GangTForfall and IsDateJob, never in GTimer.
Result<QList<QStringList>> subComponentJobRows(const QSqlDatabase& db, const QString& number);

} // namespace component
