#pragma once

#include "jobs/Job.h"
#include "jobs/JobRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataForm;

// "Sign out job": records that a job was performed and moves its next due value
// forward. Closes with Accepted once both are stored.
class TNyHistorikkFKomp : public QDialog {
    Q_OBJECT

public:
    TNyHistorikkFKomp(TDataForm& data, const Job& job, QWidget* parent = nullptr);

    QLabel* ComponentNr;
    QPlainTextEdit* JobName;
    QLabel* ExpiredAt;
    QLabel* Interval;
    QLineEdit* DatePerformed;
    QPushButton* PickDateBtn;
    QLabel* RHPerformedLabel;
    QLineEdit* RHPerformed;
    QLineEdit* PerformedBy;
    QPlainTextEdit* Description;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKBtnClick();

private:
    bool runningHourDisplay() const { return signOutDue(m_job.due) == ShownDue::Hours; }
    QString advanceProblemMessage(AdvanceProblem problem) const;

    TDataForm& m_data;
    Job m_job;
    bool m_opened = false;
};
