#include "search/TSoekResFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "jobs/JobStore.h"
#include "jobs/TJobInfoFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "planning/PlanTint.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int kDueDateColumn = 4;
const int kDueHoursColumn = 5;
const int kEstimatedColumn = 6;
const int kEstimatedWidth = 95;

} // namespace

TSoekResFrm::TSoekResFrm(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("Searchresult window"));
    // Wide enough for the "Estimated" column after the six of the job.
    resize(619 + kEstimatedWidth, 311);

    auto* group = JobsGroup =
        named(new QGroupBox(QStringLiteral("Expired jobs:"), this), "JobsGroup");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), group), "CloseBtn");
    SignOutBtn = named(new QPushButton(QStringLiteral("Sign out job.."), group), "SignOutBtn");
    MoreInfoBtn = named(new QPushButton(QStringLiteral("More job info.."), group), "MoreInfoBtn");
    SignOutBtn->setEnabled(false);
    MoreInfoBtn->setEnabled(false);
    JobsListView = ui::makeKeyedList(group, QStringLiteral("JobsListView"),
                                     {{"Comp. nr.", 70},
                                      {"Type", 40},
                                      {"Job name", 220},
                                      {"Dep.", 40},
                                      {"Date expired", 80},
                                      {"R.H. Expired", 80},
                                      {"Estimated", kEstimatedWidth}});
    JobsListView->setSortingEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CloseBtn);
    buttons->addStretch();
    buttons->addWidget(SignOutBtn);
    buttons->addWidget(MoreInfoBtn);
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(buttons);
    inner->addWidget(JobsListView);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);

    QWidget::setTabOrder(CloseBtn, SignOutBtn);
    QWidget::setTabOrder(SignOutBtn, MoreInfoBtn);
    QWidget::setTabOrder(MoreInfoBtn, JobsListView);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(SignOutBtn, &QPushButton::clicked, this, &TSoekResFrm::SignOutBtnClick);
    connect(MoreInfoBtn, &QPushButton::clicked, this, &TSoekResFrm::MoreInfoBtnClick);
    connect(JobsListView, &QTreeWidget::itemSelectionChanged, this, &TSoekResFrm::UpdateButtons);
    ui::applyDialogRules(this, SignOutBtn);
}

namespace {

// The estimate comes with the plans.
void fillRows(QTreeWidget* list, const ExpiredJobRows& rows) {
    ui::fillKeyedList(list, rows.size(), [&rows](qsizetype index, QTreeWidgetItem* item) {
        const ExpiredJobRow& row = rows[index];
        ui::setKey(item, row.id);
        item->setText(0, row.underCompN);
        item->setText(1, row.jobbType);
        item->setText(2, row.jobbordre);
        item->setText(3, row.department);
        item->setText(kDueDateColumn, row.forfDato);
        item->setText(kDueHoursColumn, row.gangTForfall);
    });
}

} // namespace

void TSoekResFrm::FillFromQuery(const ExpiredJobRows& rows) {
    fillRows(JobsListView, rows);
    // A failed read leaves the rows without estimates, as the list showed before there were
    // any.
    const Result<QList<planning::JobPlan>> plans =
        planning::planListedJobs(m_data.db(), rows, dates::today());
    planning::showPlans(JobsListView, kEstimatedColumn,
                        plans ? *plans : QList<planning::JobPlan>());
    UpdateButtons();
}

void TSoekResFrm::FillFromPlans(const QList<planning::PlannedJob>& jobs) {
    ExpiredJobRows rows;
    QList<planning::JobPlan> plans;
    rows.reserve(jobs.size());
    plans.reserve(jobs.size());
    for (const planning::PlannedJob& job : jobs) {
        rows.append(job.row);
        plans.append(job.plan);
    }
    fillRows(JobsListView, rows);
    planning::showPlans(JobsListView, kEstimatedColumn, plans);
    UpdateButtons();
}

void TSoekResFrm::showAsDueSoonList() {
    JobsGroup->setTitle(QStringLiteral("Jobs due soon:"));
    QTreeWidgetItem* header = JobsListView->headerItem();
    header->setText(kDueDateColumn, QStringLiteral("Due date"));
    header->setText(kDueHoursColumn, QStringLiteral("Due hours"));
}

void TSoekResFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TSoekResFrm::FormActivate() {
    if (JobsListView->topLevelItemCount() == 0)
        return;
    ui::selectRow(JobsListView, 0);
    JobsListView->setFocus();
}

void TSoekResFrm::UpdateButtons() {
    const bool selected = ui::selectedRow(JobsListView) >= 0;
    MoreInfoBtn->setEnabled(selected);
    SignOutBtn->setEnabled(selected);
}

std::optional<Job> TSoekResFrm::FilterSelectedJob() {
    const std::optional<qint64> id = ui::selectedKeyNumber(JobsListView);
    if (!id)
        return std::nullopt;
    const Result<std::optional<Job>> job = jobs::load(m_data.db(), *id);
    if (!job) {
        ui::failure(this, QStringLiteral("The job could not be read."), job.status());
        return std::nullopt;
    }
    if (!*job) {
        // Deleted since the search: the row shows a job that is no longer there.
        removeRow(ui::selectedRow(JobsListView));
        return std::nullopt;
    }
    return **job;
}

void TSoekResFrm::removeRow(int row) {
    delete JobsListView->takeTopLevelItem(row);
    const int remaining = JobsListView->topLevelItemCount();
    if (remaining > 0)
        ui::selectRow(JobsListView, std::min(row, remaining - 1));
    else
        ui::clearSelection(JobsListView);
    UpdateButtons();
}

void TSoekResFrm::SignOutBtnClick() {
    const int row = ui::selectedRow(JobsListView);
    if (const std::optional<Job> job = FilterSelectedJob()) {
        TNyHistorikkFKomp dialog(m_data, *job, this);
        if (dialog.exec() == QDialog::Accepted)
            removeRow(row);
    }
    JobsListView->setFocus();
}

void TSoekResFrm::MoreInfoBtnClick() {
    if (const std::optional<Job> job = FilterSelectedJob()) {
        TJobInfoFrm view(*job, this);
        view.exec();
    }
    JobsListView->setFocus();
}
