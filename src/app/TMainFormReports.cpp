#include "app/TMainForm.h"
#include "reports/ReportCommands.h"

void TMainForm::SpeedButton2Click() {
    apply(ShowReports(this, m_data));
}
