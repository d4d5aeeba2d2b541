#pragma once

#include "search/HistoryFilter.h"
#include "ui/CommandResult.h"

#include <optional>

class QWidget;
class TDataForm;

// The commands of expired jobs and of the history. Each opens its windows, shows its
// messages and answers what changed afterwards.
namespace search {

// "View todays expired jobs": the results window on today's expired jobs, or a message
// when there are none.
ui::CommandResult openTodaysExpiredJobs(QWidget* parent, TDataForm& data);
// "Expired search", "Search - Expired jobs" (Ctrl+E): the search dialog.
ui::CommandResult openExpiredSearch(QWidget* parent, TDataForm& data);
// "View jobs due soon" (Ctrl+Shift+E): the results window on the jobs overdue or due soon,
// soonest first, or a message when there are none.
ui::CommandResult openJobsDueSoon(QWidget* parent, TDataForm& data);

// The history entry `historyId` (the key of the selected history row, nothing when no row
// is selected): "More information" and a double click (which shows no message without a
// row). An entry deleted since its list was filled asks for the history to be refilled.
ui::CommandResult showHistoryEntry(QWidget* parent, TDataForm& data,
                                   std::optional<qint64> historyId, bool fromDoubleClick = false);
// The History tab's hidden "Delete" button.
ui::CommandResult deleteHistoryEntry(QWidget* parent, TDataForm& data,
                                     std::optional<qint64> historyId);

// "Filter history": the selection after "View", nothing after "Cancel".
std::optional<HistoryFilter> askHistoryFilter(QWidget* parent);

} // namespace search
