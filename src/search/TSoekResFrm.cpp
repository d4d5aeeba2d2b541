/*
 * Shows a list of job rows and acts on the selected one. Rows arrive through FillFromQuery, which
 * plans them itself, or FillFromPlans, which brings the plans along. Both keep m_rows in step with
 * the list, index for index, and removeRow and PostponeBtnClick rely on that parallel order.
 * Sign-out and more-info remove the row when the command reports changed jobs, while postpone
 * rewrites the row's due values and plans the list again. UpdateButtons enables the three job
 * buttons only while a row is selected, and the first show selects row 0.
 */
#include "search/TSoekResFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "jobs/JobCommands.h"
#include "postpone/PostponeCommands.h"
#include "postpone/PostponeStore.h"
#include "postpone/PostponedJobs.h"
#include "search/PlanTint.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"
#include "users/CommandMark.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of the list built in the constructor. Columns 4 and 5 hold the due date and due
// hours, and column 6 holds the estimate that search::showPlans writes.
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
    PostponeBtn = named(new QPushButton(QStringLiteral("Postpone job.."), group), "PostponeBtn");
    users::markCommand(PostponeBtn, users::CommandGroup::Approve);
    users::markCommand(SignOutBtn, users::CommandGroup::Record);
    // The job buttons start disabled because no row is selected yet. UpdateButtons turns them on
    // once one is.
    SignOutBtn->setEnabled(false);
    MoreInfoBtn->setEnabled(false);
    PostponeBtn->setEnabled(false);
    JobsListView = ui::makeKeyedList(group, QStringLiteral("JobsListView"),
                                     {{"Comp. nr.", 70},
                                      {"Type", 40},
                                      {"Job name", 220},
                                      {"Dep.", 40},
                                      {"Date expired", 80},
                                      {"R.H. Expired", 80},
                                      {"Estimated", kEstimatedWidth}});
    // Sorting stays off so that list row i always matches m_rows[i]. A sorted list would make
    // removeRow and PostponeBtnClick act on the wrong job.
    JobsListView->setSortingEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CloseBtn);
    buttons->addStretch();
    buttons->addWidget(SignOutBtn);
    buttons->addWidget(MoreInfoBtn);
    buttons->addWidget(PostponeBtn);
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(buttons);
    inner->addWidget(JobsListView);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);

    QWidget::setTabOrder(CloseBtn, SignOutBtn);
    QWidget::setTabOrder(SignOutBtn, MoreInfoBtn);
    QWidget::setTabOrder(MoreInfoBtn, PostponeBtn);
    QWidget::setTabOrder(PostponeBtn, JobsListView);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(SignOutBtn, &QPushButton::clicked, this, &TSoekResFrm::SignOutBtnClick);
    connect(MoreInfoBtn, &QPushButton::clicked, this, &TSoekResFrm::MoreInfoBtnClick);
    connect(PostponeBtn, &QPushButton::clicked, this, &TSoekResFrm::PostponeBtnClick);
    connect(JobsListView, &QTreeWidget::itemSelectionChanged, this, &TSoekResFrm::UpdateButtons);
    ui::applyDialogRules(this, SignOutBtn);
}

namespace {

// The estimate comes with the plans.
void fillRows(QTreeWidget* list, const JobList& rows) {
    // Each item carries its job's ID as its key, which selectedKeyNumber reads later. Columns 0 to
    // 5 are filled here, and column 6 is left for the plans.
    ui::fillKeyedList(list, rows.size(), [&rows](qsizetype index, QTreeWidgetItem* item) {
        const Job& row = rows[index];
        ui::setKey(item, row.id);
        item->setText(0, row.component);
        item->setText(1, row.type);
        item->setText(2, row.name);
        item->setText(3, row.department);
        item->setText(kDueDateColumn, row.dueDateText);
        item->setText(kDueHoursColumn, row.dueHoursText);
    });
}

} // namespace

void TSoekResFrm::FillFromQuery(const JobList& rows) {
    // m_rows is stored first because showRowPlans plans from it, not from the argument.
    m_rows = rows;
    fillRows(JobsListView, rows);
    showRowPlans();
    UpdateButtons();
}

void TSoekResFrm::showRowPlans(const QList<planning::JobPlan>* known) {
    // Plans handed in by FillFromPlans are shown as given. Otherwise every row in m_rows is
    // planned as of today with the register's plan settings.
    if (known) {
        search::showPlans(JobsListView, kEstimatedColumn, *known);
    } else {
        // A failed read leaves the rows without estimates, as the list showed before there
        // were any.
        const Result<QList<planning::JobPlan>> plans =
            planning::planJobs(m_data.db(), m_rows, dates::today(), m_data.planSettings());
        search::showPlans(JobsListView, kEstimatedColumn,
                          plans ? *plans : QList<planning::JobPlan>());
    }
    // Likewise a failed read of the postponements leaves the rows unmarked.
    const Result<QSet<qint64>> postponed = postpone::postponedJobIds(m_data.db());
    search::showPostponed(JobsListView, kEstimatedColumn, postponed ? *postponed : QSet<qint64>());
}

void TSoekResFrm::FillFromPlans(const QList<planning::PlannedJob>& jobs) {
    // The planned jobs are split into two parallel lists, so rows[i] and plans[i] describe the
    // same job and reach the list in the incoming order.
    JobList rows;
    QList<planning::JobPlan> plans;
    rows.reserve(jobs.size());
    plans.reserve(jobs.size());
    for (const planning::PlannedJob& job : jobs) {
        rows.append(job.row);
        plans.append(job.plan);
    }
    m_rows = rows;
    fillRows(JobsListView, rows);
    showRowPlans(&plans);
    UpdateButtons();
}

void TSoekResFrm::showAsDueSoonList() {
    JobsGroup->setTitle(QStringLiteral("Jobs due soon:"));
    // Only the header captions and the group title change. Row contents and the column indexes
    // stay as they are.
    QTreeWidgetItem* header = JobsListView->headerItem();
    header->setText(kDueDateColumn, QStringLiteral("Due date"));
    header->setText(kDueHoursColumn, QStringLiteral("Due hours"));
}

void TSoekResFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_activated makes FormActivate run on the first show only, so showing the window again does
    // not move the selection back to row 0.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TSoekResFrm::FormActivate() {
    // An empty result leaves nothing selected and all three job buttons disabled.
    if (JobsListView->topLevelItemCount() == 0)
        return;
    ui::selectRow(JobsListView, 0);
    JobsListView->setFocus();
}

void TSoekResFrm::UpdateButtons() {
    // selectedRow gives a negative index when no row is selected.
    const bool selected = ui::selectedRow(JobsListView) >= 0;
    MoreInfoBtn->setEnabled(selected);
    SignOutBtn->setEnabled(selected);
    PostponeBtn->setEnabled(selected);
}

void TSoekResFrm::removeRow(int row) {
    // The item is deleted and its job removed from m_rows at the same index, which keeps the two
    // in step. The selection moves to the row that took its place, or to the last row. For
    // example, removing row 3 of 4 leaves 3 rows and selects row min(3, 2) = 2.
    delete JobsListView->takeTopLevelItem(row);
    m_rows.removeAt(row);
    const int remaining = JobsListView->topLevelItemCount();
    if (remaining > 0)
        ui::selectRow(JobsListView, std::min(row, remaining - 1));
    else
        ui::clearSelection(JobsListView);
    UpdateButtons();
}

// A row whose job was signed out leaves the list; so does one whose job was deleted since
// the search, as the command finds when it reads the job again.
void TSoekResFrm::SignOutBtnClick() {
    // The row is captured before the command runs, so removeRow acts on the row that was selected
    // at the click.
    const int row = ui::selectedRow(JobsListView);
    if (const std::optional<qint64> id = ui::selectedKeyNumber(JobsListView)) {
        // Only a result flagging changed jobs removes the row, so a cancelled sign-out leaves the
        // row where it was.
        if (jobs::signOutJob(this, m_data, *id).changed.testFlag(ui::Data::Jobs))
            removeRow(row);
    }
    JobsListView->setFocus();
}

void TSoekResFrm::MoreInfoBtnClick() {
    const int row = ui::selectedRow(JobsListView);
    if (const std::optional<qint64> id = ui::selectedKeyNumber(JobsListView)) {
        // The job window can also change or delete the job, and a changed-jobs flag removes the
        // row just as a sign-out does.
        if (jobs::showJobInfo(this, m_data, *id).changed.testFlag(ui::Data::Jobs))
            removeRow(row);
    }
    JobsListView->setFocus();
}

// A postponed job stays in the list with its new due value, its plan and its mark.
void TSoekResFrm::PostponeBtnClick() {
    const int row = ui::selectedRow(JobsListView);
    const std::optional<qint64> id = ui::selectedKeyNumber(JobsListView);
    // With no selected key there is nothing to postpone, and focus is left where it was.
    if (!id)
        return;
    if (postpone::postponeJob(this, m_data, *id).changed.testFlag(ui::Data::Jobs)) {
        // The job's due values are read again. An empty answer means the job is gone, so its row
        // leaves the list. A failed read leaves the row showing its old values.
        const Result<std::optional<postpone::DueNow>> now = postpone::readDue(m_data.db(), *id);
        if (now && !*now) {
            removeRow(row);
        } else if (now) {
            // m_rows is updated before showRowPlans, which plans every row from m_rows again, so
            // the new due date and hours feed the estimate and the postponed mark.
            Job& job = m_rows[row];
            job.due.dueDate = (*now)->dueDate;
            job.due.dueHours = (*now)->dueHours;
            job.dueDateText = dates::toText((*now)->dueDate);
            job.dueHoursText = QString::number((*now)->dueHours);
            QTreeWidgetItem* item = JobsListView->topLevelItem(row);
            item->setText(kDueDateColumn, job.dueDateText);
            item->setText(kDueHoursColumn, job.dueHoursText);
            showRowPlans();
        }
    }
    JobsListView->setFocus();
}
