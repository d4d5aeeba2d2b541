#pragma once

#include "data/TDataForm.h"

#include <QTemporaryDir>

// The benchmarks' large register: `jobs` jobs, a fifth as many components and as many
// history rows, made once a run in a folder of its own and closed while the application
// still stands (Qt SQL's own state is gone after main).
struct LargeRegister {
    QTemporaryDir dir;
    TDataForm data;
    QString path() const { return dir.filePath(QStringLiteral("Quorvel.db")); }
};

// Made at the first call; every call of a run must ask for the same size.
LargeRegister& largeRegister(int jobs);
