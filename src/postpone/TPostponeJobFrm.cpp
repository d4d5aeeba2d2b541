/*
 * Builds the postpone dialog for one job as it was read when the command ran. A calendar job gets
 * a date field with a picker, a running-hour job a plain line edit, and both are named after the
 * field that problems put the focus on. On OK the typed text is checked against the job and the
 * limits held since construction, and only a passing check is stored. A problem keeps the dialog
 * open, a refused store closes it as rejected with jobMovedOn set, and a stored postponement
 * accepts it.
 */
#include "postpone/TPostponeJobFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "postpone/PostponeStore.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TPostponeJobFrm::TPostponeJobFrm(TDataForm& data, const postpone::DueNow& job,
                                 const postpone::Limits& limits, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_job(job), m_limits(limits) {
    setWindowTitle(QStringLiteral("Postpone job"));
    const bool calendar = job.kind == JobKind::Calendar;
    JobLabel =
        named(new QLabel(job.component + QStringLiteral("  ") + job.jobName, this), "JobLabel");
    // A running-hour job's current value shows its counter reading beside it when there is one,
    // since the new hours may not go below it.
    QString current = calendar ? dates::toText(job.dueDate) : QString::number(job.dueHours);
    if (!calendar && job.counterHours)
        current += QStringLiteral("  (counter reading %1)").arg(*job.counterHours);
    CurrentDueLabel = named(new QLabel(current, this), "CurrentDueLabel");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Job:"), JobLabel);
    if (calendar) {
        m_date = std::make_unique<ui::DateField>(this, postpone::kNewDueField, "NewDueBtn");
        // NewDueEdit takes the name kNewDueField for either kind, so a problem at that field finds
        // the edit whichever kind the job is.
        NewDueEdit = m_date->edit();
        form->addRow(QStringLiteral("Current due date:"), CurrentDueLabel);
        form->addRow(QStringLiteral("New due date:"), m_date->row());
    } else {
        NewDueEdit = named(new QLineEdit(this), postpone::kNewDueField);
        form->addRow(QStringLiteral("Current due hours:"), CurrentDueLabel);
        form->addRow(QStringLiteral("New due hours:"), NewDueEdit);
    }
    ReasonEdit = named(new QLineEdit(this), postpone::kReasonField);
    ReasonEdit->setMinimumWidth(300);
    form->addRow(QStringLiteral("Reason:"), ReasonEdit);
    auto* layout = new QVBoxLayout(this);
    // Of a fixed size, so that a window manager draws no frame to resize it by.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn, QStringLiteral("Postpone")));
    connect(OKBtn, &QPushButton::clicked, this, &TPostponeJobFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
    NewDueEdit->setFocus();
}

// Defaulted here, where ui/DateField.h is included, so the unique_ptr member is destroyed with the
// full type in view.
TPostponeJobFrm::~TPostponeJobFrm() = default;

void TPostponeJobFrm::OKBtnClick() {
    // Today is taken at click time, not when the dialog opened, so a dialog left open past
    // midnight checks against the new day.
    const auto checked = postpone::checkPostponement(m_job, NewDueEdit->text(), ReasonEdit->text(),
                                                     dates::today(), m_limits);
    // A problem leaves the dialog open with the text as typed.
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        return;
    }
    // The local time of the click is stored as the time of the postponement.
    const Status stored = postpone::store(m_data.db(), std::get<postpone::Postponement>(checked),
                                          m_data.userName(), QDateTime::currentDateTime());
    if (!stored) {
        // The job is gone or moved on: the dialog has nothing left to postpone.
        ui::failure(this, QStringLiteral("The job could not be postponed."), stored);
        // m_movedOn is set for any failed store, a failed write included, and before reject(), so
        // the caller sees it when exec() returns and refills the list.
        m_movedOn = true;
        reject();
        return;
    }
    accept();
}
