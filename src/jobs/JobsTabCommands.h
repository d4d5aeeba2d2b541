#pragma once

#include "ui/CommandResult.h"

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The commands of the main window's Jobs tab. Each opens its dialog, shows its messages
// and answers what changed and which job row to select afterwards.
namespace JobsTabCommands {

// `selectedNumber` is the tree's SelectedNumber, nothing when no node is selected;
// `jobId` the JobIds entry of the selected job row, nothing when no row is selected.
ui::CommandResult AddJob(QWidget* parent, TDataForm& data,
                         const std::optional<QString>& selectedNumber);
// `fromDoubleClick`: a double click on an empty spot of the list shows no message.
ui::CommandResult EditJob(QWidget* parent, TDataForm& data,
                          const std::optional<QString>& selectedNumber, std::optional<qint64> jobId,
                          bool fromDoubleClick = false);
ui::CommandResult DeleteJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);
ui::CommandResult SignOutJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);

} // namespace JobsTabCommands
