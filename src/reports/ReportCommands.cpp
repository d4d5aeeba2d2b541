/*
 * Opens the report chooser modally and turns a built report's outcome into exactly one reply: a
 * failed read shows the failure text with its reason, before any empty message or preview is
 * considered.
 */
#include "reports/ReportCommands.h"

#include "reports/ReportPreview.h"
#include "reports/TRapporterFrm.h"
#include "ui/MessageBox.h"

namespace reports {

ui::CommandResult showReports(QWidget* parent, TDataForm& data) {
    TRapporterFrm chooser(data, parent);
    chooser.exec();
    return {};
}

void showOutcome(QWidget* parent, const ReportOutcome& outcome, const QString& failureText) {
    if (!outcome.status)
        ui::failure(parent, failureText, outcome.status);
    else if (!outcome.emptyMessage.isEmpty())
        ui::information(parent, outcome.emptyMessage);
    else
        previewReport(parent, outcome.document);
}

} // namespace reports
