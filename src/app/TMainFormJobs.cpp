#include "app/TMainForm.h"
#include "jobs/JobCommands.h"
#include "runhours/RunningHourCommands.h"
#include "ui/CommandResult.h"
#include "ui/KeyedList.h"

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
}

std::optional<QString> TMainForm::selectedComponent() const {
    const QString number = SelectedNumber();
    return number.isEmpty() ? std::nullopt : std::optional<QString>(number);
}

void TMainForm::AddJobClick() {
    apply(jobs::addJob(this, m_data, selectedComponent()));
}

void TMainForm::EditJobClick(bool fromDoubleClick) {
    apply(jobs::editJob(this, m_data, selectedComponent(), ui::selectedKeyNumber(ListView1),
                        fromDoubleClick));
}

void TMainForm::DeleteJobClick() {
    apply(jobs::deleteJob(this, m_data, ui::selectedKeyNumber(ListView1)));
}

void TMainForm::SignOutClick() {
    apply(jobs::signOutJob(this, m_data, ui::selectedKeyNumber(ListView1)));
}

void TMainForm::Nyttelementihovedlisteforgangtimer1Click() {
    runhours::showRunningHourList(this, m_data);
}
