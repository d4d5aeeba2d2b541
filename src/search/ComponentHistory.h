#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace history {

// One history row of a component with the name and type of its job.
struct ComponentEntry {
    qint64 id = 0;
    QString description; // InfoHBleG
    QString doneBy;      // HvemGJ
    QVariant doneOn;     // DatoUFRT as stored
    QString hoursDone;   // GTUtfoert
    QString jobName;     // empty once the job is gone
    QString jobType;
};

// The history of component `number`, oldest first.
Result<QList<ComponentEntry>> ofComponent(const QSqlDatabase& db, const QString& number);

} // namespace history
