#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QString>

namespace component {

// The name of a component told by its number: a sub component's Teksten, else a main
// component's Navnet; empty when no component has that number.
Result<QString> componentName(const QSqlDatabase& db, const QString& number);

} // namespace component
