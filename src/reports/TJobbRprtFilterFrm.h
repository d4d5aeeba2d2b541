#pragma once

#include "reports/ReportFilters.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

// "Joborder repport": the due date and the due running hours up to which the job-orders
// report lists jobs. After Accepted, filter() holds the checked selection.
class TJobbRprtFilterFrm : public QDialog {
    Q_OBJECT

public:
    explicit TJobbRprtFilterFrm(QWidget* parent = nullptr);

    const JobOrderFilter& filter() const { return m_filter; }

    QLineEdit* ExpireDateEdit;
    QPushButton* ExpireDateBtn;
    QLineEdit* RunningHoursEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private slots:
    void OKBtnClick();

private:
    JobOrderFilter m_filter;
};

// Shows the dialog; the selection after OK, nothing after Cancel.
std::optional<JobOrderFilter> askJobOrderFilter(QWidget* parent);
