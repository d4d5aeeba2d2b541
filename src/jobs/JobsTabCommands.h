#pragma once

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

// The commands of the main window's Jobs tab. Each opens its dialog, shows its messages
// and tells the main window what to refill and which job row to select afterwards.
struct JobsTabResult {
    enum class Select {
        Unchanged,        // leave the list as it is
        RememberedRow,    // select the row that was selected before the command
        LastRow,          // select the last row (the job just added)
        RemoveSelectedRow // drop the selected row and its JobIds entry, select nothing
    };
    bool showHistory = false; // refill the History tab (before the Jobs tab)
    bool showJobs = false;    // refill the Jobs tab
    Select select = Select::Unchanged;
    bool focusList = false; // give the job list the focus
};

namespace JobsTabCommands {

// `selectedNumber` is the tree's SelectedNumber, nothing when no node is selected;
// `jobId` the JobIds entry of the selected job row, nothing when no row is selected.
JobsTabResult AddJob(QWidget* parent, TDataForm& data,
                     const std::optional<QString>& selectedNumber);
// `fromDoubleClick`: a double click on an empty spot of the list shows no message.
JobsTabResult EditJob(QWidget* parent, TDataForm& data,
                      const std::optional<QString>& selectedNumber, std::optional<qint64> jobId,
                      bool fromDoubleClick = false);
JobsTabResult DeleteJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);
JobsTabResult SignOutJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);

} // namespace JobsTabCommands
