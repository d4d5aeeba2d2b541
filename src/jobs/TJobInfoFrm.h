/*
 * Declares the read-only "Job info" dialog, whose public widgets are all filled from one `Job` in
 * the constructor.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct Job;

// "Job info": one job, read only.
class TJobInfoFrm : public QDialog {
    Q_OBJECT

public:
    explicit TJobInfoFrm(const Job& job, QWidget* parent = nullptr);

    QLabel* JobType;
    QPlainTextEdit* JobName;
    QPlainTextEdit* Description;
    QLabel* ExpireType;
    QLabel* RHoursInterval;
    QLabel* ExpiredRHours;
    QLabel* ExpiredDate;
    QLabel* IntervalDate;
    QLabel* IntervalUnit;
    QLabel* Department;
    QPushButton* OKBtn;
};
