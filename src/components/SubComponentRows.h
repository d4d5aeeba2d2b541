#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The sub-component editor's look-up of a number's main component, and its add.
namespace component {

// The main number (CompNr) of the sub component numbered `number`, compared trimmed and
// without regard to case over the whole table; nothing when no row has it.
Result<std::optional<QString>> mainOfSubComponent(const QSqlDatabase& db, const QString& number);

// Files a new sub component of main component `mainNr` under `parent` (the main number or
// a sub component's), where the tree shows it. The number is stored trimmed, since every
// lookup compares it whole. Refuses an empty main number, sub number or parent, which no
// window could show again.
Status addSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                       const QString& name, const QString& parent);

} // namespace component
