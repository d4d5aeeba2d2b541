#pragma once

#include "postpone/PostponeRules.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataForm;
namespace ui {
class DateField;
} // namespace ui

// "Postpone job": the job and its current due date or due hours, the new due value and the
// reason. "Postpone" checks the input and stores the postponement; a problem is shown on its
// field and nothing is written.
class TPostponeJobFrm : public QDialog {
    Q_OBJECT

public:
    TPostponeJobFrm(TDataForm& data, const postpone::DueNow& job, const postpone::Limits& limits,
                    QWidget* parent = nullptr);
    ~TPostponeJobFrm() override;

    QLabel* JobLabel;
    QLabel* CurrentDueLabel;
    QLineEdit* NewDueEdit;
    QLineEdit* ReasonEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Whether the store was refused because the job was deleted or moved on meanwhile.
    bool jobMovedOn() const { return m_movedOn; }

public slots:
    void OKBtnClick();

private:
    TDataForm& m_data;
    postpone::DueNow m_job;
    postpone::Limits m_limits;
    std::unique_ptr<ui::DateField> m_date; // a calendar job's new due date and its picker
    bool m_movedOn = false;
};
