#pragma once

#include "ui/CommandResult.h"

#include <optional>

class QWidget;
class TDataForm;

// The commands of the main window's History tab. `historyId` is the key of the selected
// history row, nothing when no row is selected.
namespace HistoryTabCommands {

// "More information" and a double click (which shows no message without a row).
ui::CommandResult MoreInformation(QWidget* parent, TDataForm& data, std::optional<qint64> historyId,
                                  bool fromDoubleClick = false);
// The hidden "Delete" button.
ui::CommandResult DeleteHistoryEntry(QWidget* parent, TDataForm& data,
                                     std::optional<qint64> historyId);

} // namespace HistoryTabCommands
