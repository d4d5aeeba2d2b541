#pragma once

#include "ui/CommandResult.h"

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The commands of the main window's Spare parts tab. Each opens its dialog, shows its
// messages and answers what changed and which spare-part row to select.
namespace SparePartsTabCommands {

// `selectedNumber` is the tree's SelectedNumber, nothing when no node is selected;
// `partId` the SparePartIds entry of the selected row, nothing when no row is selected.
ui::CommandResult AddSparePart(QWidget* parent, TDataForm& data,
                               const std::optional<QString>& selectedNumber);
// `fromDoubleClick`: a double click on an empty spot of the list shows no message.
ui::CommandResult EditSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId,
                                bool fromDoubleClick = false);
ui::CommandResult DeleteSparePart(QWidget* parent, TDataForm& data, std::optional<qint64> partId);
ui::CommandResult SparePartMoreInfo(QWidget* parent, TDataForm& data, std::optional<qint64> partId);

// "Address list of suppliers": the supplier list, modal.
void ShowSupplierList(QWidget* parent, TDataForm& data);

} // namespace SparePartsTabCommands
