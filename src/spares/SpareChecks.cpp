#include "spares/SpareChecks.h"

namespace sparechecks {

std::optional<QString> newPartProblem(const QString& partName) {
    if (partName.trimmed().isEmpty())
        return QStringLiteral("Please enter part name before pressing the add button.");
    return std::nullopt;
}

std::optional<QString> newSupplierProblem(const QString& supplierName) {
    if (supplierName.trimmed().isEmpty())
        return QStringLiteral("Please specify supplier name before pressing the add button.");
    return std::nullopt;
}

std::optional<QString> placeDeleteProblem(int rows, int selectedRow) {
    if (rows == 0)
        return QStringLiteral("No items in the list!");
    if (selectedRow < 0)
        return QStringLiteral("Please select the item to delete!");
    return std::nullopt;
}

int placeColumnWidth(PlaceDialog dialog, int rows) {
    const int width = rows < 4 ? 238 : 221;
    return dialog == PlaceDialog::New ? width : width - 1;
}

QString yesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace sparechecks
