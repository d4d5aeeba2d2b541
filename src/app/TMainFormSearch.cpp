#include "app/TMainForm.h"
#include "search/SearchCommands.h"
#include "ui/KeyedList.h"

#include <QPushButton>
#include <QTreeWidget>

// Expired jobs and the History tab commands. The windows and their rules live in the
// search library; the main window only refreshes and reselects.

void TMainForm::connectHistoryCommands() {
    btnHistoryMoreInfo->setEnabled(true);
    btnHistoryDelete->setEnabled(true); // hidden: reached only through SpeedButton16Click
    connect(btnHistoryMoreInfo, &QPushButton::clicked, this, [this] { SpeedButton21Click(false); });
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] { SpeedButton21Click(true); });
    connect(btnHistoryDelete, &QPushButton::clicked, this, &TMainForm::SpeedButton16Click);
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
    apply(
        search::showHistoryEntry(this, m_data, ui::selectedKeyNumber(ListView2), fromDoubleClick));
}

void TMainForm::SpeedButton16Click() {
    apply(search::deleteHistoryEntry(this, m_data, ui::selectedKeyNumber(ListView2)));
}
