#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "jobs/JobsTabCommands.h"
#include "runhours/TGangTHovedListe.h"
#include "ui/CommandResult.h"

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
    apply(JobsTabCommands::AddJob(this, m_data, selectedComponent()));
}

void TMainForm::EditJobClick(bool fromDoubleClick) {
    apply(JobsTabCommands::EditJob(this, m_data, selectedComponent(),
                                   m_tabs->selectedKey(ui::Data::Jobs), fromDoubleClick));
}

void TMainForm::DeleteJobClick() {
    apply(JobsTabCommands::DeleteJob(this, m_data, m_tabs->selectedKey(ui::Data::Jobs)));
}

void TMainForm::SignOutClick() {
    apply(JobsTabCommands::SignOutJob(this, m_data, m_tabs->selectedKey(ui::Data::Jobs)));
}

void TMainForm::Nyttelementihovedlisteforgangtimer1Click() {
    ShowRunningHourList(this, m_data);
}
