/*
 * Builds a read-only dialog showing one job's fields, each as a caption in bold and a value widget
 * in a form. Every text is copied out of the `Job` when the dialog is built, so later changes to
 * that job do not show. OK only accepts the dialog; nothing is written back.
 */
#include "jobs/TJobInfoFrm.h"

#include "jobs/Job.h"
#include "jobs/JobRules.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A frameless read-only box with a fixed 48-pixel height and a scroll bar that is always on. Long
// names and descriptions scroll inside the box instead of making the dialog taller.
QPlainTextEdit* readOnlyBox(const QString& text, QWidget* parent, const char* name) {
    auto* box = named(new QPlainTextEdit(text, parent), name);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedHeight(48);
    return box;
}

} // namespace

TJobInfoFrm::TJobInfoFrm(const Job& job, QWidget* parent) : QDialog(parent, fixedDialogFlags()) {
    setWindowTitle(QStringLiteral("Job info"));
    JobType = named(new QLabel(JobTypeLongText(job.type), this), "JobType");
    JobName = readOnlyBox(job.name, this, "JobName");
    Description = readOnlyBox(job.description, this, "Description");
    ExpireType = named(
        new QLabel(job.due.isDateJob ? QStringLiteral("Date") : QStringLiteral("Running hours"),
                   this),
        "ExpireType");
    RHoursInterval = named(new QLabel(job.intervalHoursText, this), "RHoursInterval");
    ExpiredRHours = named(new QLabel(job.dueHoursText, this), "ExpiredRHours");
    ExpiredDate = named(new QLabel(job.dueDateText, this), "ExpiredDate");
    IntervalDate = named(new QLabel(job.intervalCountText, this), "IntervalDate");
    IntervalUnit = named(new QLabel(job.intervalUnit, this), "IntervalUnit");
    // Only the date interval is hidden for running-hour jobs. The running-hour rows stay visible
    // for date jobs and show whatever text the job holds.
    IntervalDate->setVisible(job.due.isDateJob);
    IntervalUnit->setVisible(job.due.isDateJob);
    Department = named(new QLabel(DepartmentLongText(job.department), this), "Department");

    auto* form = new QFormLayout;
    // Captures `form` and `this` by reference, so it must only be used here in the constructor
    // while `form` is still being filled.
    const auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        form->addRow(label, field);
    };
    add("Jobtype:", JobType);
    add("Job name:", JobName);
    add("Description:", Description);
    add("Expire type:", ExpireType);
    add("R hours interval:", RHoursInterval);
    add("Expired (R.Hours):", ExpiredRHours);
    add("Expired (date):", ExpiredDate);
    // The count and unit sit in one inner widget with zero margins, so they fill a single form row
    // and line up with the other rows. The stretch keeps both labels at the left.
    auto* interval = new QWidget(this);
    auto* intervalRow = new QHBoxLayout(interval);
    intervalRow->setContentsMargins(0, 0, 0, 0);
    intervalRow->addWidget(IntervalDate);
    intervalRow->addWidget(IntervalUnit);
    intervalRow->addStretch();
    add("Interval (date):", interval);
    add("Department:", Department);

    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    // There is nothing to save, so OK closes the dialog as Accepted straight away.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    ui::applyDialogRules(this, OKBtn);
}
