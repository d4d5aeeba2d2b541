#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

namespace reports {

// "Reports" and "Repports": the report chooser, modal over `parent`. Printing changes
// nothing the main window shows.
ui::CommandResult showReports(QWidget* parent, TDataForm& data);

} // namespace reports
