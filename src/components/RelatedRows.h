#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the component list offers for a sub component, judged by the first related row of
// each kind, and the history entry its History option opens.
namespace component {

struct RelatedRows {
    bool jobs = false;                    // the first job has a name (Jobbordre)
    bool parts = false;                   // the first spare part has a name (Navn)
    bool specification = false;           // the specification has a make and a serial number
    bool history = false;                 // the earliest history entry names who did it (HvemGJ)
    std::optional<qint64> firstHistoryId; // the earliest history entry, by DatoUFRT
};

Result<RelatedRows> relatedRows(const QSqlDatabase& db, const QString& number);

} // namespace component
