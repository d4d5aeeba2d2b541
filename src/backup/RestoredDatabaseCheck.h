#pragma once

#include "data/Status.h"

#include <QString>

// Whether the file at `path` is a sound Quorvel database: SQLite opens it, its quick check
// passes and every table of the layout is there. Uses a connection of its own, closed
// before it answers, with the FOLDCASE collation the schema names.
Status checkRestoredDatabase(const QString& path);
