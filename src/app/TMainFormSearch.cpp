#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "search/HistoryTabCommands.h"
#include "search/SearchCommands.h"

// Expired jobs and the History tab commands. The windows and their rules live in the
// search library; the main window only refreshes and reselects.

void TMainForm::connectHistoryCommands() {
    connect(m_tabs, &DetailTabs::historyInfoRequested, this, &TMainForm::SpeedButton21Click);
    connect(m_tabs, &DetailTabs::deleteHistoryRequested, this, &TMainForm::SpeedButton16Click);
}

void TMainForm::SpeedButton1Click() {
    apply(SearchCommands::OpenExpiredSearch(this, m_data));
}

void TMainForm::SpeedButton3Click() {
    apply(SearchCommands::OpenTodaysExpiredJobs(this, m_data));
}

void TMainForm::ViewJobsDueSoonClick() {
    apply(SearchCommands::OpenJobsDueSoon(this, m_data));
}

void TMainForm::SpeedButton21Click(bool fromDoubleClick) {
    apply(HistoryTabCommands::MoreInformation(this, m_data, m_tabs->selectedKey(ui::Data::History),
                                              fromDoubleClick));
}

void TMainForm::SpeedButton16Click() {
    apply(HistoryTabCommands::DeleteHistoryEntry(this, m_data,
                                                 m_tabs->selectedKey(ui::Data::History)));
}
