/*
 * Shows the given postponed jobs in a list keyed by job ID, with Print.. and Close buttons.
 * Print.. does not use that list. It reads the jobs from the database again and builds the report,
 * so the printout shows the data as it is at the moment of printing.
 */
#include "approval/TPostponedJobsFrm.h"

#include "approval/PostponedReport.h"
#include "data/Dates.h"
#include "data/TDataForm.h"
#include "reports/ReportCommands.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TPostponedJobsFrm::TPostponedJobsFrm(TDataForm& data, const QList<postpone::PostponedJob>& jobs,
                                     QWidget* parent)
    : QDialog(parent), m_data(data) {
    setWindowTitle(QStringLiteral("Postponed jobs"));
    resize(900, 360);
    // Unlike the printed report, the dialog gives "Postponed by" and "Postponed on" separate
    // columns: eight columns here against the report's seven.
    JobsListView = ui::makeKeyedList(this, QStringLiteral("JobsListView"),
                                     {{"Comp. nr.", 70},
                                      {"Job name", 150},
                                      {"Due before", 80},
                                      {"Due now", 80},
                                      {"Times postponed", 110},
                                      {"Postponed by", 100},
                                      {"Postponed on", 130},
                                      {"Reason", 0}});
    QList<ui::KeyedRow> rows;
    for (const postpone::PostponedJob& job : jobs)
        rows.append({job.jobId,
                     {job.component, job.jobName, job.dueBefore, job.dueNow,
                      QString::number(job.times), job.who, job.when, job.reason}});
    ui::fillKeyedList(JobsListView, rows);
    PrintBtn = named(new QPushButton(QStringLiteral("Print.."), this), "PrintBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close"), this), "CloseBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(JobsListView, 1);
    layout->addLayout(rightAlignedRow({PrintBtn, CloseBtn}));
    connect(PrintBtn, &QPushButton::clicked, this, &TPostponedJobsFrm::PrintBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, CloseBtn);
}

void TPostponedJobsFrm::PrintBtnClick() {
    // The footer's print date is today in the user's format. The fixed text is what is shown when
    // the jobs cannot be read.
    reports::showOutcome(this,
                         approval::buildPostponedReport(m_data.db(), dates::toText(dates::today())),
                         QStringLiteral("The postponed jobs could not be read."));
}
