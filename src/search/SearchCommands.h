#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

// The main window's commands for expired jobs. Each opens its windows, shows its messages
// and answers what changed afterwards.
namespace SearchCommands {

// "View todays expired jobs": the results window on today's expired jobs, or a message
// when there are none.
ui::CommandResult OpenTodaysExpiredJobs(QWidget* parent, TDataForm& data);
// "Expired search", "Search - Expired jobs" (Ctrl+E): the search dialog.
ui::CommandResult OpenExpiredSearch(QWidget* parent, TDataForm& data);
// "View jobs due soon" (Ctrl+Shift+E): the results window on the jobs overdue or due soon,
// soonest first, or a message when there are none.
ui::CommandResult OpenJobsDueSoon(QWidget* parent, TDataForm& data);

} // namespace SearchCommands
