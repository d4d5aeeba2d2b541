#pragma once

#include "ui/CommandResult.h"

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The spare-part commands of the main window's Spare parts tab and of other windows. Each
// opens its dialog, shows its messages and answers what the caller refills and which row
// it selects.
namespace spares {

// `selectedNumber` is the tree's SelectedNumber, nothing when no node is selected;
// `partId` the SparePartIds entry of the selected row, nothing when no row is selected.
ui::CommandResult addSparePart(QWidget* parent, TDataForm& data,
                               const std::optional<QString>& selectedNumber);
// `fromDoubleClick`: a double click on an empty spot of the list shows no message.
ui::CommandResult editSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId,
                                bool fromDoubleClick = false);
ui::CommandResult deleteSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId);
ui::CommandResult sparePartMoreInfo(QWidget* parent, TDataForm& data, std::optional<qint64> partId);

// "Address list of suppliers": the supplier list, modal.
ui::CommandResult showSupplierList(QWidget* parent, TDataForm& data);
// The spare parts of component `number` in a window of their own, not modal, owned by
// `parent`; it only shows them.
ui::CommandResult showComponentSpareParts(QWidget* parent, TDataForm& data, const QString& number);

} // namespace spares
