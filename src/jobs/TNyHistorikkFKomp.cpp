/*
 * Implements the sign-out dialog. The constructor copies the job and builds the widgets. The first
 * showEvent fills in the expiry and interval and decides whether running hours can be entered.
 * OKBtnClick then checks the input in a fixed order, works out the next due value with AdvanceJob,
 * and stores the history entry together with that value. Any failed check or failed store shows a
 * message and returns, which leaves the dialog open with what the user typed.
 */
#include "jobs/TNyHistorikkFKomp.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "data/WholeNumber.h"
#include "jobs/JobFormCheck.h"
#include "jobs/JobRules.h"
#include "jobs/JobStore.h"
#include "runhours/TRunningHourFinder.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Shared by both database failures: a failed counter reading and a failed sign-out.
const QString kNotSignedOut = QStringLiteral("The job could not be signed out; nothing was saved.");

} // namespace

// `m_job` is a copy, so later changes to the caller's job do not reach this dialog.
TNyHistorikkFKomp::TNyHistorikkFKomp(TDataForm& data, const Job& job, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_job(job) {
    setWindowTitle(QStringLiteral("Sign out job"));

    auto* info = new QGroupBox(QStringLiteral("Job info:"), this);
    ComponentNr = named(new QLabel(m_job.component, info), "ComponentNr");
    JobName = named(new QPlainTextEdit(m_job.name, info), "JobName");
    JobName->setReadOnly(true);
    JobName->setFrameShape(QFrame::NoFrame);
    JobName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    JobName->setFixedHeight(40);
    ExpiredAt = named(new QLabel(info), "ExpiredAt");
    Interval = named(new QLabel(info), "Interval");
    auto* infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("Component nr:"), ComponentNr);
    infoForm->addRow(QStringLiteral("Jobb name:"), JobName);
    infoForm->addRow(QStringLiteral("Expired at:"), ExpiredAt);
    infoForm->addRow(QStringLiteral("Interval:"), Interval);

    auto* item = new QGroupBox(QStringLiteral("History item:"), this);
    ui::DateField performed(item, "DatePerformed", "PickDateBtn", QStringLiteral(".."));
    DatePerformed = performed.edit();
    PickDateBtn = performed.button();
    // The performed date starts at today; the user may type another or pick one.
    performed.setDate(dates::today());
    RHPerformedLabel = new QLabel(QStringLiteral("R. H performed:"), item);
    RHPerformed = named(new QLineEdit(item), "RHPerformed");
    PerformedBy = named(new QLineEdit(item), "PerformedBy");
    Description = named(new QPlainTextEdit(item), "Description");
    Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* itemForm = new QFormLayout(item);
    itemForm->addRow(QStringLiteral("Date performed:"), performed.row());
    itemForm->addRow(RHPerformedLabel, RHPerformed);
    itemForm->addRow(QStringLiteral("Performed by:"), PerformedBy);
    itemForm->addRow(QStringLiteral("Description:"), Description);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(item);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));

    connect(OKBtn, &QPushButton::clicked, this, &TNyHistorikkFKomp::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

// Qt sends a show event each time the dialog is shown, and `m_opened` makes the setup run only on
// the first. Without it, the focus would jump again on every later show.
void TNyHistorikkFKomp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // The choice comes from signOutDue on the job's due value, not from `isDateJob` alone, so a
    // running-hour job can still be shown with its date values.
    const bool hours = runningHourDisplay();
    ExpiredAt->setText(hours ? m_job.dueHoursText : m_job.dueDateText);
    // For a date display, a count of "6" and a unit of "month" are shown as "6 month".
    Interval->setText(hours ? m_job.intervalHoursText
                            : m_job.intervalCountText + QLatin1Char(' ') + m_job.intervalUnit);
    // Whether this field is enabled is later passed to AdvanceJob as its first input, so the
    // choice made here also decides how the job advances.
    RHPerformed->setEnabled(hours);
    RHPerformedLabel->setEnabled(hours);
    if (hours)
        RHPerformed->setFocus();
    else
        PerformedBy->setFocus();
}

// Turns each AdvanceJob problem into the text shown in the error box.
QString TNyHistorikkFKomp::advanceProblemMessage(AdvanceProblem problem) const {
    switch (problem) {
    case AdvanceProblem::HoursTooLarge:
        return QStringLiteral("The next expire running hours are too large.");
    case AdvanceProblem::DateTooLate:
        return expireDateTooLateMessage();
    case AdvanceProblem::NotANumber:
        break;
    }
    // The performed hours and the hours interval were checked before; the count is left.
    return notWholeNumberMessage(m_job.intervalCountText);
}

// The order of the checks matters. The interval unit comes first, then the performed hours for
// running-hour jobs, then the required fields, the date and the whole numbers. Only after all of
// them does AdvanceJob run and the store happen, so nothing is written until every check has
// passed.
void TNyHistorikkFKomp::OKBtnClick() {
    // A date job with a blank unit cannot be moved forward, so the user is sent to the job window
    // to set a unit.
    if (m_job.due.isDateJob && m_job.intervalUnit.trimmed().isEmpty()) {
        ui::information(
            this, QStringLiteral("Cannot sign out job. This job does not have a interval type "
                                 "(day, month or year). You have to set correct type in the job "
                                 "window. Note: Month is default type when opening the job "
                                 "window, if this is correct type just press edit to save month "
                                 "type."));
        return;
    }
    const QString performed = RHPerformed->text();
    // The hour checks run only for jobs that are not date jobs; date jobs go on with whatever text
    // the field holds.
    if (!m_job.due.isDateJob) {
        const std::optional<int> hours = wholeNumber(performed);
        if (!hours) {
            ui::information(
                this, QStringLiteral("The running hours performed field is not a valid number."));
            return;
        }
        // ExpiredAt shows hours only when running hours are displayed. If its text is not a whole
        // number, value_or(0) makes the limit 0 and no question is asked. For example, 950
        // performed against an expiry of 1000 asks for confirmation, and No keeps the dialog open.
        if (*hours < wholeNumber(ExpiredAt->text()).value_or(0) &&
            !ui::informationQuestion(
                this, QStringLiteral("The amount for running hours performed that you have "
                                     "entered, is lower then the expire running hours. Are you "
                                     "sure you want to sign out this job with the selected "
                                     "running hours?")))
            return;
        // Hours the counter has not reached yet are most often a slip of the keyboard.
        const Result<std::optional<int>> reading =
            TRunningHourFinder(m_data.db()).CounterHours(m_job.counter.trimmed());
        // If the counter cannot be read, the sign-out stops and the reason is shown.
        if (!reading) {
            ui::failure(this, kNotSignedOut, reading.status());
            return;
        }
        const std::optional<int> counter = *reading;
        // When the counter has no reading, this check is skipped. For example, a reading of 1200
        // with 1250 performed asks the question, and No puts the focus back on the hours field.
        if (counter && *hours > *counter &&
            !ui::question(this, QStringLiteral("The running hours performed are higher than the "
                                               "counter's current reading (%1). Are the running "
                                               "hours performed right?")
                                    .arg(*counter))) {
            RHPerformed->setFocus();
            return;
        }
    }
    // Text made only of spaces counts as empty. The focus goes to the first empty field, checking
    // performed-by before the description.
    if (PerformedBy->text().trimmed().isEmpty() || Description->toPlainText().trimmed().isEmpty()) {
        ui::information(
            this, QStringLiteral("The performed by and description fields are required fields!"));
        if (PerformedBy->text().trimmed().isEmpty())
            PerformedBy->setFocus();
        else
            Description->setFocus();
        return;
    }
    // The field is cleared on a bad date so that the next attempt starts from empty.
    const QDate date = dates::fromText(DatePerformed->text());
    if (!date.isValid()) {
        ui::information(this, wrongExpireDateMessage());
        DatePerformed->clear();
        DatePerformed->setFocus();
        return;
    }
    // Both the performed hours and the job's hours interval must be whole numbers, but only when
    // hours were typed. An empty field skips the check.
    if (!performed.isEmpty()) {
        for (const QString& text : {performed, m_job.intervalHoursText}) {
            if (!wholeNumber(text)) {
                ui::error(this, notWholeNumberMessage(text));
                return;
            }
        }
    }
    // AdvanceJob gets today's date, not the performed date from the field, together with the job's
    // interval texts.
    const std::variant<JobAdvance, AdvanceProblem> advance =
        AdvanceJob({RHPerformed->isEnabled(), performed, m_job.intervalHoursText,
                    m_job.intervalCountText, m_job.intervalUnit},
                   dates::today());
    if (const AdvanceProblem* problem = std::get_if<AdvanceProblem>(&advance)) {
        ui::error(this, advanceProblemMessage(*problem));
        return;
    }
    // The performed hours are stored exactly as typed, which may be empty for a date job.
    const HistoryEntry history{m_job.id, m_job.component,           performed, PerformedBy->text(),
                               date,     Description->toPlainText()};
    // The history entry and the advanced due value are handed to jobs::signOut in one call. On
    // failure nothing is accepted and the dialog stays open.
    if (Status status = jobs::signOut(m_data.db(), history, std::get<JobAdvance>(advance));
        !status) {
        ui::failure(this, kNotSignedOut, status);
        return;
    }
    accept();
}
