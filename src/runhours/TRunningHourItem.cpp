/*
 * Builds a list row, working out its main number and level once, when the row is made.
 */
#include "runhours/TRunningHourItem.h"

#include "data/ComponentNumber.h"

TRunningHourItem::TRunningHourItem(const QString& rowId, const QString& compNr)
    : RowId(rowId), MainNr(component::mainNr(compNr.trimmed())), Level(component::level(compNr)) {}
