#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// The benchmarks' switch for the change journal: off drops its triggers, so the register
// is written as before the journal existed; on makes them again. Both sides of a
// benchmark run on the same register in one run.
Status switchJournal(QSqlDatabase db, bool on);
