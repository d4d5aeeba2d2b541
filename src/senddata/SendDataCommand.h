#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

namespace senddata {

// The main window's "Send data": a new status window owned by `owner`, centred and not
// modal, shows the run's steps. With an office address in the settings the register's
// pending packages go to the office while every window stays usable; without one the run
// is simulated, and while it works (the database is closed for part of it) no other window
// takes a command, but all keep painting. The status window stays open until the user
// closes it (not while a send still writes to it).
ui::CommandResult sendData(QWidget* owner, TDataForm& data);

} // namespace senddata
