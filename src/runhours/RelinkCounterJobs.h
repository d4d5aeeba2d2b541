#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

// After the counter of `number` was added or deleted: links every job of its main
// component's branch to the deepest counter above it ("0" when none), walking levels 1
// to 10 so that deeper counters overwrite shallower ones. One bulk UPDATE per counter
// and level. Runs inside the caller's transaction; the first failing statement stops
// the walk and is returned, so the caller rolls the whole command back.
Status RelinkCounterJobs(const QSqlDatabase& db, const QString& number);

// Sets HListGTID of every job on or below `counterNr` (by component or by link) to the
// counter that serves `counterNr` now.
Status RelinkLevel(const QSqlDatabase& db, const QString& counterNr);
