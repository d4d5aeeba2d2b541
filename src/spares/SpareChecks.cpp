/*
 * Plain checks behind the spare-part and supplier dialogs: each trims or counts its input and
 * returns a FormProblem to show, or nothing when the input passes.
 */
#include "spares/SpareChecks.h"

namespace sparechecks {

std::optional<FormProblem> newPartProblem(const QString& partName) {
    if (partName.trimmed().isEmpty())
        return FormProblem{
            QStringLiteral("Please enter part name before pressing the add button.")};
    return std::nullopt;
}

std::optional<FormProblem> newSupplierProblem(const QString& supplierName) {
    if (supplierName.trimmed().isEmpty())
        return FormProblem{
            QStringLiteral("Please specify supplier name before pressing the add button."),
            QStringLiteral("SupplierName")};
    return std::nullopt;
}

// An empty list is checked before the selection, so 0 rows with -1 selected gives "No items in the
// list!", not the selection message.
std::optional<FormProblem> placeDeleteProblem(int rows, int selectedRow) {
    if (rows == 0)
        return FormProblem{QStringLiteral("No items in the list!")};
    if (selectedRow < 0)
        return FormProblem{QStringLiteral("Please select the item to delete!")};
    return std::nullopt;
}

int placeColumnWidth(PlaceDialog dialog, int rows) {
    // Example: 3 rows give 238 in the New dialog and 237 in Edit; 4 or more rows give 221 and 220.
    const int width = rows < 4 ? 238 : 221;
    return dialog == PlaceDialog::New ? width : width - 1;
}

QString yesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace sparechecks
