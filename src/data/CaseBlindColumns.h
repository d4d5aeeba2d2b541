#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// Upgrade step for databases written before names and numbers compared without regard to
// case: declares the columns of schema::caseBlindColumns() with the collation FOLDCASE,
// rebuilding their tables (rows, ids, counters and indexes kept). The caller runs it in a
// transaction.
Status makeColumnsCaseBlind(QSqlDatabase& db);
