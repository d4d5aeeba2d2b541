#include "app/TMainForm.h"
#include "jobs/JobsTabCommands.h"
#include "runhours/TGangTHovedListe.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

// The Jobs tab commands and the running-hour list. The dialogs and their rules live in
// the jobs and running-hour libraries; the main window only refreshes and reselects.

void TMainForm::connectJobCommands() {
    for (QPushButton* button : {btnAddJob, btnEditJob, btnDeleteJob, btnSignOut})
        button->setEnabled(true);
    connect(btnAddJob, &QPushButton::clicked, this, &TMainForm::AddJobClick);
    connect(btnEditJob, &QPushButton::clicked, this, [this] { EditJobClick(false); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { EditJobClick(true); });
    connect(btnDeleteJob, &QPushButton::clicked, this, &TMainForm::DeleteJobClick);
    connect(btnSignOut, &QPushButton::clicked, this, &TMainForm::SignOutClick);

    actRunningHourMainList->setEnabled(true);
    connect(actRunningHourMainList, &QAction::triggered, this,
            &TMainForm::Nyttelementihovedlisteforgangtimer1Click);
}

std::optional<qint64> TMainForm::selectedJobId() const {
    const QTreeWidgetItem* item = ListView1->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    const int row = ListView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    if (row < 0 || row >= JobIds.size())
        return std::nullopt;
    return JobIds.at(row).toLongLong();
}

std::optional<QString> TMainForm::selectedComponent() const {
    const QString number = SelectedNumber();
    return number.isEmpty() ? std::nullopt : std::optional<QString>(number);
}

void TMainForm::applyJobsResult(const JobsTabResult& result, int rowBefore) {
    if (result.showHistory)
        ShowHistory();
    if (result.showJobs)
        ShowJobs();
    auto selectRow = [this](int row) {
        if (QTreeWidgetItem* item = ListView1->topLevelItem(row)) {
            ListView1->setCurrentItem(item);
            item->setSelected(true);
        }
    };
    switch (result.select) {
    case JobsTabResult::Select::Unchanged:
        break;
    case JobsTabResult::Select::RememberedRow:
        selectRow(rowBefore);
        break;
    case JobsTabResult::Select::LastRow:
        selectRow(ListView1->topLevelItemCount() - 1);
        break;
    case JobsTabResult::Select::RemoveSelectedRow:
        if (rowBefore >= 0 && rowBefore < ListView1->topLevelItemCount()) {
            delete ListView1->takeTopLevelItem(rowBefore);
            JobIds.removeAt(rowBefore);
        }
        ListView1->setCurrentItem(nullptr);
        ListView1->clearSelection();
        break;
    }
    if (result.focusList)
        ListView1->setFocus();
}

int TMainForm::selectedJobRow() const {
    const QTreeWidgetItem* item = ListView1->currentItem();
    return item && item->isSelected()
               ? ListView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item))
               : -1;
}

void TMainForm::AddJobClick() {
    const int row = selectedJobRow();
    applyJobsResult(JobsTabCommands::AddJob(this, m_data, selectedComponent()), row);
}

void TMainForm::EditJobClick(bool fromDoubleClick) {
    const int row = selectedJobRow();
    applyJobsResult(JobsTabCommands::EditJob(this, m_data, selectedComponent(), selectedJobId(),
                                             fromDoubleClick),
                    row);
}

void TMainForm::DeleteJobClick() {
    const int row = selectedJobRow();
    applyJobsResult(JobsTabCommands::DeleteJob(this, m_data, selectedJobId()), row);
}

void TMainForm::SignOutClick() {
    const int row = selectedJobRow();
    applyJobsResult(JobsTabCommands::SignOutJob(this, m_data, selectedJobId()), row);
}

void TMainForm::Nyttelementihovedlisteforgangtimer1Click() {
    ShowRunningHourList(this, m_data);
}
