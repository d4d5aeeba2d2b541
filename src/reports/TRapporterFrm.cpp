/*
 * The "Show reports" chooser: it lists the catalogue's entries, a selection records the report
 * kind, and "Show.." ends the dialog's loop so exec() can run the report. exec() loops: when the
 * pending flag was set it clears it, asks for a filter if the kind needs one, builds the report
 * behind a progress window and shows the preview or a message, then enters QDialog::exec() again.
 * "Close window" rejects without the flag, so exec() returns.
 */
#include "reports/TRapporterFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "reports/ReportPreview.h"
#include "reports/TJobbRprtFilterFrm.h"
#include "search/SearchCommands.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TRapporterFrm::TRapporterFrm(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint), m_data(data) {
    setWindowTitle(QStringLiteral("Show reports"));
    ReportList = named(new QListWidget(this), "ReportList");
    for (const ReportInfo& info : reportCatalogue())
        ReportList->addItem(info.entry);
    // With no current row, m_chosen stays empty until the user picks an entry.
    ReportList->setCurrentRow(-1);
    ShowBtn = named(new QPushButton(QStringLiteral("Show.."), this), "ShowBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CloseBtn);
    buttons->addStretch();
    buttons->addWidget(ShowBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ReportList);
    layout->addLayout(buttons);

    // Choosing an entry only picks the template; nothing is read until "Show..".
    connect(ReportList, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is checked against the catalogue, since a cleared selection reports row -1; in
        // that case the previous choice stays in m_chosen.
        if (row >= 0 && row < int(reportCatalogue().size()))
            m_chosen = reportCatalogue()[std::size_t(row)].kind;
    });
    connect(ShowBtn, &QPushButton::clicked, this, &TRapporterFrm::ShowBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, ShowBtn);
}

int TRapporterFrm::exec() {
    for (;;) {
        const int result = QDialog::exec();
        if (!m_reportPending)
            return result;
        // The flag is cleared before the report runs, so that closing the chooser afterwards ends
        // the loop.
        m_reportPending = false;
        runChosenReport();
    }
}

void TRapporterFrm::ShowBtnClick() {
    m_reportPending = true;
    hide();
}

std::optional<ReportRequest> TRapporterFrm::askFilter(ReportKind kind) {
    ReportRequest request;
    request.kind = kind;
    if (kind == ReportKind::JobOrders) {
        // Filter dialogs are parented to the chooser's parent, since the chooser is hidden by now.
        const std::optional<JobOrderFilter> filter = askJobOrderFilter(parentWidget());
        if (!filter)
            return std::nullopt;
        request.jobOrders = *filter;
    } else if (kind == ReportKind::CompletedJobs) {
        const std::optional<HistoryFilter> filter = search::askHistoryFilter(parentWidget());
        if (!filter)
            return std::nullopt;
        request.history = *filter;
    }
    // Other kinds need no filter; the request then carries only its kind.
    return request;
}

void TRapporterFrm::runChosenReport() {
    // m_chosen can outlive a cleared selection, so a report runs only while an entry is still
    // selected.
    if (!m_chosen || ReportList->selectedItems().isEmpty())
        return;
    const std::optional<ReportRequest> request = askFilter(*m_chosen);
    if (!request)
        return;
    QWidget* owner = parentWidget();
    ReportOutcome outcome;
    {
        ui::ProgressWindow progress(owner, QStringLiteral("Preparing the report ..."),
                                    {QStringLiteral("Reports")});
        outcome =
            buildReport(m_data.db(), *request, dates::toText(dates::today()), progress.callback());
    }
    if (!outcome.status) {
        ui::failure(owner, {}, outcome.status);
        return;
    }
    // A non-empty emptyMessage takes the place of the preview; it is shown as information, not as
    // a failure.
    if (!outcome.emptyMessage.isEmpty()) {
        ui::information(owner, outcome.emptyMessage);
        return;
    }
    previewReport(owner, outcome.document);
}
