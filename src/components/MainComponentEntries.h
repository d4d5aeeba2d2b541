#pragma once

#include "data/Result.h"

#include <QSqlDatabase>
#include <QStringList>

// The entries of the main-component boxes: the number, one blank and the name.
namespace component {

// How a main component without a name is listed: the editor lists it as an empty entry,
// which enables nothing; the component list as its number and one blank.
enum class NamelessMain { EmptyEntry, NumberAndBlank };

// One entry per HovedComp row, in alphabetical order (case-blind), as the sorted boxes
// show them.
Result<QStringList> mainComponentEntries(const QSqlDatabase& db, NamelessMain nameless);

} // namespace component
