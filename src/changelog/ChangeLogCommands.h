#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

namespace changelog {

// "Change log..": the change log window over `parent`, filtered to the last month. There is
// one at a time: a second use brings the open one forward with its filter as it stands.
// Reading the log changes nothing the main window shows.
ui::CommandResult showChangeLog(QWidget* parent, TDataForm& data);

} // namespace changelog
