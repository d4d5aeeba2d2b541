#pragma once

#include "ui/CommandResult.h"

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The job commands of the main window's Jobs tab and of other windows' job lists. Each
// opens its dialog, shows its messages and tells the caller what to refill and which job
// row to select afterwards.
namespace jobs {

// `selectedNumber` is the tree's SelectedNumber, nothing when no node is selected;
// `jobId` the JobIds entry of the selected job row, nothing when no row is selected.
ui::CommandResult addJob(QWidget* parent, TDataForm& data,
                         const std::optional<QString>& selectedNumber);
// `fromDoubleClick`: a double click on an empty spot of the list shows no message.
ui::CommandResult editJob(QWidget* parent, TDataForm& data,
                          const std::optional<QString>& selectedNumber, std::optional<qint64> jobId,
                          bool fromDoubleClick = false);
ui::CommandResult deleteJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);
// The job is read again first: one deleted since its list was filled asks for the jobs to
// be refilled (and opens nothing), a read that fails is shown with its reason.
ui::CommandResult signOutJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);
// "More info": the job, read only.
ui::CommandResult showJobInfo(QWidget* parent, TDataForm& data, qint64 jobId);

} // namespace jobs
