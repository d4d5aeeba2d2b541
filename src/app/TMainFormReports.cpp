/*
 * Opens the reports window and hands its answer to apply.
 */
#include "app/TMainForm.h"
#include "reports/ReportCommands.h"

void TMainForm::SpeedButton2Click() {
    apply(reports::showReports(this, m_data));
}
