#include "reports/ReportCommands.h"

#include "reports/TRapporterFrm.h"

namespace reports {

ui::CommandResult showReports(QWidget* parent, TDataForm& data) {
    TRapporterFrm chooser(data, parent);
    chooser.exec();
    return {};
}

} // namespace reports
