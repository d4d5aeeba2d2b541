/*
 * A dialog that adds or edits one job of a component and chooses between calendar and running-hour
 * fields from the counter reading it is given. The constructor builds and lays out the widgets and
 * wires their signals. On the first show it runs typeBoxStep and then loadingStep, which fills the
 * fields from the stored job when a job ID was given. While the user edits, interval changes
 * propose due dates or due hours through JobRules, and the radios switch which fields are enabled,
 * with m_dateJobChoice tracking the chosen kind. SaveBtnClick gathers every field into a JobForm,
 * lets checkJobForm turn it into a JobEntry or a problem, and saves through jobs::save.
 */
#include "jobs/TEditJobFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "data/WholeNumber.h"
#include "jobs/JobFormCheck.h"
#include "jobs/JobRules.h"
#include "jobs/JobStore.h"
#include "jobs/TSertMerInfoFrm.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace {

QComboBox* codeBox(const QStringList& codes, QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    // Editable, so any code can be typed, but NoInsert keeps typed codes out of the list. Index -1
    // with empty text starts the box blank instead of on the first code.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(codes);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

// Checks a radio button; runs its click step only when it was not checked already.
void check(QRadioButton* radio, const std::function<void()>& clickStep) {
    // Without this guard, a button that is already checked would rerun its click step and reset
    // the fields that step clears.
    if (radio->isChecked())
        return;
    radio->setChecked(true);
    clickStep();
}

} // namespace

TEditJobFrm::TEditJobFrm(TDataForm& data, const QString& subCompNr, const QString& counterId,
                         std::optional<int> counterHours, std::optional<qint64> jobId,
                         QWidget* parent)
    : QDialog(parent), m_data(data), m_subCompNr(subCompNr), m_counterId(counterId),
      m_jobId(jobId) {
    setWindowTitle(QStringLiteral("Edit job"));
    // No counter reading becomes "0", which runningHoursOffered and loadingStep both treat as no
    // counter.
    m_currentHours = counterHours ? QString::number(*counterHours) : QStringLiteral("0");

    JobTypeBox = codeBox(JobTypeCodes(), this, "JobTypeBox");
    JobTypeCaptionLabel = named(new QLabel(QStringLiteral("-"), this), "JobTypeCaptionLabel");
    JobName = named(new QLineEdit(this), "JobName");
    Description = named(new QPlainTextEdit(this), "Description");
    Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* expireType = new QWidget(this);
    DateRadio = named(new QRadioButton(QStringLiteral("Date"), expireType), "DateRadio");
    DateRadio->setChecked(true);
    RunningHoursRadio =
        named(new QRadioButton(QStringLiteral("Running hours"), expireType), "RunningHoursRadio");
    DateOnlyLabel =
        named(new QLabel(QStringLiteral("Date only (running hours not enabled)"), expireType),
              "DateOnlyLabel");
    DateOnlyLabel->hide();
    auto* expireRow = new QHBoxLayout(expireType);
    expireRow->setContentsMargins(0, 0, 0, 0);
    expireRow->addWidget(DateRadio);
    expireRow->addWidget(RunningHoursRadio);
    expireRow->addWidget(DateOnlyLabel);
    expireRow->addStretch();
    RHoursInterval = named(new QLineEdit(QStringLiteral("0"), this), "RHoursInterval");
    ExpiredRHours = named(new QLineEdit(QStringLiteral("0"), this), "ExpiredRHours");
    IntervalDate = named(new QLineEdit(this), "IntervalDate");
    IntervalUnit = named(new QComboBox(this), "IntervalUnit");
    IntervalUnit->addItems(IntervalUnits());
    // Mnds is the default unit. The box is not editable, so only the three units can be chosen.
    IntervalUnit->setCurrentText(QStringLiteral("Mnds"));
    const ui::DateField expired(this, "ExpiredDate", "PickDateBtn");
    ExpiredDate = expired.edit();
    PickDateBtn = expired.button();
    DepartmentBox = codeBox(DepartmentCodes(), this, "DepartmentBox");
    DepartmentCaptionLabel = named(new QLabel(QStringLiteral("-"), this), "DepartmentCaptionLabel");
    CertificateBtn =
        named(new QPushButton(QStringLiteral("Certificate info.."), this), "CertificateBtn");
    // Enabled later by typeBoxStep, and only for certificate components.
    CertificateBtn->setEnabled(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label in column 0 of the current row and returns it, so the caller can keep it in a
    // group whose enabled state follows its fields. The row counter is advanced by the widget
    // calls, not here.
    const auto label = [&](const char* text) {
        auto* l = new QLabel(QLatin1String(text), this);
        grid->addWidget(l, row, 0);
        return l;
    };
    label("Jobtype:");
    grid->addWidget(JobTypeBox, row, 1);
    grid->addWidget(JobTypeCaptionLabel, row++, 2);
    label("Job name:");
    grid->addWidget(JobName, row++, 1, 1, 2);
    label("Description:");
    grid->addWidget(Description, row++, 1, 1, 2);
    label("Expire type:");
    grid->addWidget(expireType, row++, 1, 1, 2);
    m_runningHourLabels << label("R hours interval:");
    grid->addWidget(RHoursInterval, row++, 1);
    m_runningHourLabels << label("Expired (R.Hours):");
    grid->addWidget(ExpiredRHours, row++, 1);
    m_dateLabels << label("Interval (date):");
    grid->addWidget(IntervalDate, row, 1);
    grid->addWidget(IntervalUnit, row++, 2);
    m_dateLabels << label("Expired (date):");
    grid->addWidget(ExpiredDate, row, 1);
    grid->addWidget(PickDateBtn, row++, 2, Qt::AlignLeft);
    label("Department:");
    grid->addWidget(DepartmentBox, row, 1);
    grid->addWidget(DepartmentCaptionLabel, row++, 2);
    grid->addWidget(CertificateBtn, row++, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // okCancelRow fills in SaveBtn and CancelBtn, which the connects below rely on.
    layout->addLayout(okCancelRow(this, &SaveBtn, &CancelBtn, QStringLiteral("Edit")));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));

    // Both the box and its line edit are filtered, because focus entering the editable box may
    // arrive at either one.
    JobTypeBox->installEventFilter(this);
    JobTypeBox->lineEdit()->installEventFilter(this);
    connect(DateRadio, &QRadioButton::clicked, this, &TEditJobFrm::DateRadioClick);
    connect(RunningHoursRadio, &QRadioButton::clicked, this, &TEditJobFrm::RunningHoursRadioClick);
    connect(JobTypeBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Passing the current label text keeps the last known caption while the typed text is no
        // known code; typing "Kl" after "Kla" still shows the "Kla" caption.
        JobTypeCaptionLabel->setText(JobTypeCaption(text, JobTypeCaptionLabel->text()));
    });
    connect(DepartmentBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
        DepartmentCaptionLabel->setText(DepartmentCaption(text, DepartmentCaptionLabel->text()));
    });
    connect(IntervalDate, &QLineEdit::textChanged, this, &TEditJobFrm::IntervalChange);
    // Only a choice of the user proposes a date; the loading step selects silently.
    connect(IntervalUnit, &QComboBox::activated, this, &TEditJobFrm::IntervalChange);
    connect(RHoursInterval, &QLineEdit::textChanged, this, &TEditJobFrm::RHoursIntervalChange);
    connect(CertificateBtn, &QPushButton::clicked, this, &TEditJobFrm::CertificateBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TEditJobFrm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, SaveBtn);
}

void TEditJobFrm::setVisible(bool visible) {
    // m_showing is true only while QDialog::setVisible runs, so eventFilter can ignore focus
    // events delivered while the dialog shows or hides.
    m_showing = visible;
    QDialog::setVisible(visible);
    m_showing = false;
}

void TEditJobFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show runs the steps; any later show keeps the fields as the user left them.
    if (m_opened)
        return;
    m_opened = true;
    JobTypeBox->setFocus();
    // typeBoxStep must come before loadingStep, which then corrects the radio and the field choice
    // for a stored job.
    typeBoxStep();
    loadingStep();
}

bool TEditJobFrm::eventFilter(QObject* watched, QEvent* event) {
    // The user entering the type box (click, tab) reruns the type-box step; the focus it
    // gets while the dialog opens, or back with the window, does not.
    if (event->type() == QEvent::FocusIn && m_opened && !m_showing) {
        // Only focus moved by the user through mouse, tab, backtab or shortcut counts. Focus
        // regained when the window is activated carries another reason and is ignored.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            typeBoxStep();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A reading that is no whole number also counts as no counter.
bool TEditJobFrm::runningHoursOffered() const {
    // A counter that reads 0 counts as no counter.
    return wholeNumber(m_currentHours).value_or(0) != 0;
}

// The labels are kept in a list so they grey out together with their fields.
void TEditJobFrm::setRunningHourFieldsEnabled(bool enabled) {
    RHoursInterval->setEnabled(enabled);
    ExpiredRHours->setEnabled(enabled);
    for (QWidget* label : m_runningHourLabels)
        label->setEnabled(enabled);
}

void TEditJobFrm::setDateFieldsEnabled(bool enabled) {
    IntervalDate->setEnabled(enabled);
    IntervalUnit->setEnabled(enabled);
    ExpiredDate->setEnabled(enabled);
    PickDateBtn->setEnabled(enabled);
    for (QWidget* label : m_dateLabels)
        label->setEnabled(enabled);
}

// Reruns every time the user enters the type box. With a counter it forces running hours and
// clears the date fields through RunningHoursRadioClick, which also sets m_dateJobChoice to false.
// Without a counter it hides both radios behind the date-only label and leaves the job a date job.
void TEditJobFrm::typeBoxStep() {
    m_dateJobChoice = true;
    if (runningHoursOffered()) {
        setRunningHourFieldsEnabled(true);
        setDateFieldsEnabled(false);
        RunningHoursRadio->setEnabled(true);
        RunningHoursRadio->setChecked(true);
        // Always, so that the choice follows the checked button.
        RunningHoursRadioClick();
    } else {
        setRunningHourFieldsEnabled(false);
        setDateFieldsEnabled(true);
        DateRadio->hide();
        RunningHoursRadio->hide();
        DateOnlyLabel->show();
    }
    // Only certificate components get the certificate button; once enabled, it stays enabled.
    if (IsCertificateComponent(m_subCompNr))
        CertificateBtn->setEnabled(true);
}

void TEditJobFrm::DateRadioClick() {
    m_dateJobChoice = true;
    // Switching to date zeroes both running-hour fields, so a saved date job carries 0 due hours,
    // as jobKind's Calendar rule needs.
    RHoursInterval->setText(QStringLiteral("0"));
    ExpiredRHours->setText(QStringLiteral("0"));
    setRunningHourFieldsEnabled(false);
    setDateFieldsEnabled(true);
}

void TEditJobFrm::RunningHoursRadioClick() {
    m_dateJobChoice = false;
    setRunningHourFieldsEnabled(true);
    // The date fields are cleared and the unit reset to Mnds, so no stale due date is saved with a
    // running-hour job.
    IntervalDate->clear();
    IntervalUnit->setCurrentText(QStringLiteral("Mnds"));
    ExpiredDate->clear();
    setDateFieldsEnabled(false);
}

void TEditJobFrm::loadingStep() {
    // Nothing is loaded for a new job (no ID) or when the stored row is gone. A read failure shows
    // a message and leaves the fields as typeBoxStep set them.
    if (!m_jobId)
        return;
    const Result<std::optional<Job>> stored = jobs::load(m_data.db(), *m_jobId);
    if (!stored) {
        ui::failure(this, QStringLiteral("The job could not be read."), stored.status());
        return;
    }
    if (!*stored)
        return;
    const std::optional<Job>& job = *stored;
    m_dateJobChoice = job->due.isDateJob;
    // A stored date job gets the date radio, and so does any job when the reading text is exactly
    // "0". check runs the click step only when the radio actually changes.
    if (job->due.isDateJob || m_currentHours == QLatin1String("0"))
        check(DateRadio, [this] { DateRadioClick(); });
    else
        check(RunningHoursRadio, [this] { RunningHoursRadioClick(); });
    // A running-hour job whose counter is gone or reads 0 can only be kept as a calendar
    // job: the dialog offers date fields alone, so it saves one.
    if (!runningHoursOffered())
        m_dateJobChoice = true;
    // The fields are filled after the radio choice, because the click steps clear the fields they
    // disable; filling them first would lose the stored values.
    JobTypeBox->setEditText(job->type);
    JobName->setText(job->name);
    Description->setPlainText(job->description);
    DepartmentBox->setEditText(job->department);
    RHoursInterval->setText(job->intervalHoursText);
    // Set after the interval, whose textChanged has already proposed due hours from the reading;
    // this puts the stored due hours back.
    ExpiredRHours->setText(job->dueHoursText);
    IntervalDate->setText(job->intervalCountText);
    // setCurrentIndex does not emit activated, so choosing the stored unit proposes no date.
    const int unit = IntervalUnits().indexOf(job->intervalUnit.trimmed());
    if (unit >= 0)
        IntervalUnit->setCurrentIndex(unit);
    // Set after the interval count, whose textChanged may already have proposed a date from today;
    // this puts the stored due date back.
    ExpiredDate->setText(job->dueDateText);
    m_certIssuedDate = job->issuedText;
    m_certAuthority = job->authority;
    // For a date job, or when the reading text is "0", the running-hour fields end at 0 whatever
    // was stored, as DateRadioClick would leave them.
    if (m_dateJobChoice || m_currentHours == QLatin1String("0")) {
        RHoursInterval->setText(QStringLiteral("0"));
        ExpiredRHours->setText(QStringLiteral("0"));
    }
}

void TEditJobFrm::IntervalChange() {
    // An empty count or a unit outside the three proposes nothing. A count that is no whole number
    // shows an error and leaves the due date as it is. Otherwise a count of 6 with Mnds proposes
    // today plus six months.
    const QString count = IntervalDate->text();
    const QString unit = IntervalUnit->currentText();
    if (count.isEmpty() || !IntervalUnits().contains(unit))
        return;
    const std::optional<int> value = wholeNumber(count);
    if (!value) {
        ui::error(this, notWholeNumberMessage(count));
        return;
    }
    const std::optional<QDate> due = DueDateFromToday(*value, unit, dates::today());
    if (!due) {
        // No stale proposal stays behind for the save to take.
        ExpiredDate->clear();
        ui::information(this, expireDateTooLateMessage());
        return;
    }
    ExpiredDate->setText(dates::toText(*due));
}

void TEditJobFrm::RHoursIntervalChange() {
    // Proposes due hours as the current reading plus the interval: interval 500 at reading 12000
    // gives 12500. A blank interval proposes nothing. An unparsable value, or a sum beyond the int
    // range, shows the same not-a-number message.
    const QString interval = RHoursInterval->text();
    if (interval.trimmed().isEmpty())
        return;
    const std::optional<int> value = wholeNumber(interval);
    const std::optional<int> current = wholeNumber(m_currentHours);
    const std::optional<int> due =
        value && current ? FirstDueHours(*value, *current) : std::nullopt;
    if (!due) {
        ui::information(this, QStringLiteral("The text you have entered is not a valid number."));
        return;
    }
    ExpiredRHours->setText(QString::number(*due));
}

void TEditJobFrm::CertificateBtnClick() {
    // The certificate values live only in the two members until the job is saved; cancelling the
    // sub-dialog keeps the previous ones.
    TSertMerInfoFrm certificate(this);
    certificate.IssuedDate->setText(m_certIssuedDate);
    certificate.Authority->setText(m_certAuthority);
    if (certificate.exec() != QDialog::Accepted)
        return;
    m_certIssuedDate = certificate.IssuedDate->text();
    m_certAuthority = certificate.Authority->text();
}

void TEditJobFrm::SaveBtnClick() {
    JobForm form;
    form.subCompNr = m_subCompNr;
    form.counterId = m_counterId;
    form.dateJobChoice = m_dateJobChoice;
    // The fields' enabled states tell checkJobForm which group the user could fill, alongside
    // m_dateJobChoice.
    form.runningHoursEnabled = RHoursInterval->isEnabled();
    form.dueDateEnabled = ExpiredDate->isEnabled();
    form.jobType = JobTypeBox->currentText();
    form.name = JobName->text();
    form.description = Description->toPlainText();
    form.department = DepartmentBox->currentText();
    form.runningHoursInterval = RHoursInterval->text();
    form.dueHours = ExpiredRHours->text();
    form.intervalCount = IntervalDate->text();
    form.unit = IntervalUnit->currentText();
    form.dueDate = ExpiredDate->text();
    form.certIssuedDate = m_certIssuedDate;
    form.certAuthority = m_certAuthority;

    // checkJobForm answers either a FormProblem to show or the JobEntry to store. The dialog stays
    // open on a problem or a failed save and closes with accept only after success.
    const auto checked = checkJobForm(form);
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        return;
    }
    // An empty m_jobId inserts a new row; otherwise the save updates that job.
    if (Status status = jobs::save(m_data.db(), std::get<JobEntry>(checked), m_jobId); !status) {
        ui::failure(this, QStringLiteral("The job could not be saved."), status);
        return;
    }
    accept();
}
