#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The read of every sub component (UnderComp) with its name, for the boxes that offer
// sub components to choose from.
namespace component {

struct SubComponent {
    QString number; // UnderKompNr
    QString name;   // Teksten
};

// Every sub component in stored order.
Result<QList<SubComponent>> subComponents(const QSqlDatabase& db);

} // namespace component
