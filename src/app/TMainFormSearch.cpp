#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "search/SearchCommands.h"

// Expired jobs and the History tab commands. The windows and their rules live in the
// search library; the main window only refreshes and reselects.

void TMainForm::connectHistoryCommands() {
    connect(m_tabs, &DetailTabs::historyInfoRequested, this, &TMainForm::SpeedButton21Click);
    connect(m_tabs, &DetailTabs::deleteHistoryRequested, this, &TMainForm::SpeedButton16Click);
}

void TMainForm::SpeedButton1Click() {
    apply(search::openExpiredSearch(this, m_data));
}

void TMainForm::SpeedButton3Click() {
    apply(search::openTodaysExpiredJobs(this, m_data));
}

void TMainForm::ViewJobsDueSoonClick() {
    apply(search::openJobsDueSoon(this, m_data));
}

void TMainForm::SpeedButton21Click(bool fromDoubleClick) {
    apply(search::showHistoryEntry(this, m_data, m_tabs->selectedKey(ui::Data::History),
                                   fromDoubleClick));
}

void TMainForm::SpeedButton16Click() {
    apply(search::deleteHistoryEntry(this, m_data, m_tabs->selectedKey(ui::Data::History)));
}
