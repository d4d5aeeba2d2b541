#pragma once

#include "reports/ReportCatalogue.h"
#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

namespace reports {

// "Reports" and "Repports": the report chooser, modal over `parent`. Printing changes
// nothing the main window shows.
ui::CommandResult showReports(QWidget* parent, TDataForm& data);

// A report built by another window: `failureText` with the reason when its read failed, its
// message when it has nothing to print, else its print preview.
void showOutcome(QWidget* parent, const ReportOutcome& outcome, const QString& failureText);

} // namespace reports
