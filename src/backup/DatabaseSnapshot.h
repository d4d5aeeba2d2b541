#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

// Writes a consistent copy of the open database to `target` (which must not exist) while
// the connection stays open: one read transaction sees every table as of one moment, so
// a command that commits meanwhile is either wholly in the copy or not at all.
Status snapshotDatabase(const QSqlDatabase& db, const QString& target);
