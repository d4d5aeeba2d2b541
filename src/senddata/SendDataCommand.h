#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

namespace senddata {

// The main window's "Send data": a new status window owned by `owner`, centred and not
// modal, shows the run's steps. While the run works (the database is closed for part of
// it) no other window takes a command, but all keep painting. The status window stays open
// until the user closes it. The database is read again from the same file afterwards:
// nothing shown changes.
ui::CommandResult sendData(QWidget* owner, TDataForm& data);

} // namespace senddata
