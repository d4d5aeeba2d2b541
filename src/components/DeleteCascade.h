#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

// Deleting a component takes its sub components and the jobs of all of them along.
// Specifications, history, spare parts and counters stay. Each call is one transaction:
// it deletes everything or nothing.
namespace component {

Status DeleteSubComponent(const QSqlDatabase& db, const QString& subNr);
Status DeleteMainComponent(const QSqlDatabase& db, const QString& mainNr);

} // namespace component
