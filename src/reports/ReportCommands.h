#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

// "Reports" and "Repports": the report chooser, modal over `parent`. Printing changes
// nothing the main window shows.
ui::CommandResult ShowReports(QWidget* parent, TDataForm& data);
