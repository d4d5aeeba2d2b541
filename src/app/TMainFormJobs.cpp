#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "jobs/JobCommands.h"
#include "runhours/RunningHourCommands.h"
#include "ui/CommandResult.h"
#include "users/Roles.h"

// The Jobs tab commands and the running-hour list. The dialogs and their rules live in
// the jobs and running-hour libraries; the main window only refreshes and reselects.

void TMainForm::connectJobCommands() {
    connect(m_tabs, &DetailTabs::addJobRequested, this, &TMainForm::AddJobClick);
    connect(m_tabs, &DetailTabs::editJobRequested, this, &TMainForm::EditJobClick);
    connect(m_tabs, &DetailTabs::deleteJobRequested, this, &TMainForm::DeleteJobClick);
    connect(m_tabs, &DetailTabs::signOutRequested, this, &TMainForm::SignOutClick);
}

std::optional<QString> TMainForm::selectedComponent() const {
    const QString number = SelectedNumber();
    return number.isEmpty() ? std::nullopt : std::optional<QString>(number);
}

void TMainForm::AddJobClick() {
    apply(jobs::addJob(this, m_data, selectedComponent()));
}

void TMainForm::EditJobClick(bool fromDoubleClick) {
    if (!permits(users::CommandGroup::Edit)) // a double click has no button to close
        return;
    apply(jobs::editJob(this, m_data, selectedComponent(), m_tabs->selectedKey(ui::Data::Jobs),
                        fromDoubleClick));
}

void TMainForm::DeleteJobClick() {
    apply(jobs::deleteJob(this, m_data, m_tabs->selectedKey(ui::Data::Jobs)));
}

void TMainForm::SignOutClick() {
    apply(jobs::signOutJob(this, m_data, m_tabs->selectedKey(ui::Data::Jobs)));
}

void TMainForm::Nyttelementihovedlisteforgangtimer1Click() {
    runhours::showRunningHourList(this, m_data);
}
