#include "TRunningHourItem.h"

#include "ComponentNumber.h"

TRunningHourItem::TRunningHourItem(const QString& rowId, const QString& compNr)
    : RowId(rowId), MainNr(component::mainNr(compNr.trimmed())), Level(component::level(compNr)) {}
