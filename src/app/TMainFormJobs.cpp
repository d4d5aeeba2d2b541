#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "approval/ApprovalCommands.h"
#include "data/TDataForm.h"
#include "jobs/JobCommands.h"
#include "postpone/PostponeCommands.h"
#include "runhours/RunningHourCommands.h"
#include "ui/CommandResult.h"
#include "users/Roles.h"
#include "users/UserStore.h"

#include <QAction>
#include <QMenu>

// The Jobs tab commands and the running-hour list. The dialogs and their rules live in
// the jobs and running-hour libraries; the main window only refreshes and reselects.

void TMainForm::connectJobCommands() {
    connect(m_tabs, &DetailTabs::addJobRequested, this, &TMainForm::AddJobClick);
    connect(m_tabs, &DetailTabs::editJobRequested, this, &TMainForm::EditJobClick);
    connect(m_tabs, &DetailTabs::deleteJobRequested, this, &TMainForm::DeleteJobClick);
    connect(m_tabs, &DetailTabs::signOutRequested, this, &TMainForm::SignOutClick);
    connect(m_tabs, &DetailTabs::postponeJobRequested, this, &TMainForm::PostponeJobClick);
    connect(m_tabs, &DetailTabs::signHistoryRequested, this, &TMainForm::SignHistoryClick);
    // Signing belongs to a register with users; the menu asks each time it opens, since users
    // may have been added meanwhile.
    actSignHistory->setVisible(false);
    for (QObject* place : actSignHistory->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(place))
            connect(menu, &QMenu::aboutToShow, this, [this] {
                const Result<QList<users::User>> registered = users::readUsers(m_data.db());
                actSignHistory->setVisible(registered && !registered->isEmpty());
            });
    }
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

void TMainForm::PostponeJobClick() {
    apply(postpone::postponeJob(this, m_data, m_tabs->selectedKey(ui::Data::Jobs)));
}

void TMainForm::PostponedJobsClick() {
    apply(approval::showPostponedJobs(this, m_data));
}

void TMainForm::SignHistoryClick() {
    apply(approval::signHistory(this, m_data));
}

void TMainForm::Nyttelementihovedlisteforgangtimer1Click() {
    runhours::showRunningHourList(this, m_data);
}
