/*
 * The job-orders filter dialog: a due date filled in with today, and an optional running-hours
 * limit. OK checks both texts through checkJobOrderFilter, and then either shows the problem and
 * stays open or stores the filter and accepts. askJobOrderFilter runs the dialog modally and
 * returns the stored filter only when the dialog was accepted.
 */
#include "reports/TJobbRprtFilterFrm.h"

#include "data/Dates.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TJobbRprtFilterFrm::TJobbRprtFilterFrm(QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Joborder repport"));
    const ui::DateField date(this, "ExpireDateEdit", "ExpireDateBtn", QStringLiteral("..."));
    ExpireDateEdit = date.edit();
    ExpireDateBtn = date.button();
    ExpireDateEdit->setText(dates::toText(dates::today()));
    // Left empty, so by default only calendar jobs are selected.
    RunningHoursEdit = named(new QLineEdit(this), "RunningHoursEdit");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date Expires:"), date.row());
    form->addRow(QStringLiteral("Running H. Expires:"), RunningHoursEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &TJobbRprtFilterFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

void TJobbRprtFilterFrm::OKBtnClick() {
    const auto checked = checkJobOrderFilter(ExpireDateEdit->text(), RunningHoursEdit->text());
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        // Returning keeps the dialog open so the user can correct the field that the problem
        // names.
        return;
    }
    m_filter = std::get<JobOrderFilter>(checked);
    accept();
}

std::optional<JobOrderFilter> askJobOrderFilter(QWidget* parent) {
    TJobbRprtFilterFrm dialog(parent);
    // Cancel or closing the window gives no filter.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.filter();
}
