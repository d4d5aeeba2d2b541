#pragma once

#include "postpone/PostponedJobs.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TDataForm;

// "Postponed jobs": every job whose postponement still holds, with its due value before and
// after, the reason, how often it was put off, who allowed it and when; "Print.." shows the
// same list in the print preview, which prints it or exports it as PDF.
class TPostponedJobsFrm : public QDialog {
    Q_OBJECT

public:
    TPostponedJobsFrm(TDataForm& data, const QList<postpone::PostponedJob>& jobs,
                      QWidget* parent = nullptr);

    QTreeWidget* JobsListView;
    QPushButton* PrintBtn;
    QPushButton* CloseBtn;

public slots:
    void PrintBtnClick();

private:
    TDataForm& m_data;
};
