#include "reports/ReportCommands.h"

#include "reports/TRapporterFrm.h"

ui::CommandResult ShowReports(QWidget* parent, TDataForm& data) {
    TRapporterFrm chooser(data, parent);
    chooser.exec();
    return {};
}
