#pragma once

#include "data/FormProblem.h"

#include <QString>
#include <optional>

// The refusals and sizes the spare-part and supplier dialogs share; each answers the
// problem to show, or nothing when the input will do.
namespace sparechecks {

std::optional<FormProblem> newPartProblem(const QString& partName);
std::optional<FormProblem> newSupplierProblem(const QString& supplierName);
// Deleting a storage place from a list of `rows` rows with `selectedRow` selected (-1: none).
std::optional<FormProblem> placeDeleteProblem(int rows, int selectedRow);

// The width of the storage list's one column: narrower once a scroll bar appears.
enum class PlaceDialog { New, Edit };
int placeColumnWidth(PlaceDialog dialog, int rows);

QString yesNo(bool flag);

} // namespace sparechecks
