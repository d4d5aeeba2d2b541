/*
 * Builds a read-only window for one history row. The constructor lays out the entry fields and the
 * job details, then load fills them from history::loadDetails. Only when that read worked and
 * found the row does loadSignature run, which shows the corrected entry's number and decides
 * whether "Correct.." is offered. The outcome stays in m_read, m_found and m_corrected for the
 * caller to inspect after exec. The correction button reads the details again when clicked, and an
 * accepted correction closes this window as accepted.
 */
#include "search/THistorikkFrm.h"

#include "data/TDataForm.h"
#include "jobs/SignedHistory.h"
#include "search/HistoryEntry.h"
#include "search/TCorrectHistoryFrm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "users/CommandMark.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read-only, so the user can select and copy a value but never change the history row from here.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

// Job-detail labels start as "-", and that text stays whenever load returns early, that is on a
// failed read or a row that no longer exists.
QLabel* dashLabel(QWidget* parent, const char* name) {
    return named(new QLabel(QStringLiteral("-"), parent), name);
}

} // namespace

THistorikkFrm::THistorikkFrm(TDataForm& data, qint64 historyId, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Component history"));
    resize(583, 393);

    auto* entry = new QGroupBox(this);
    ComponentEdit = readOnlyEdit(entry, "ComponentEdit");
    PerformedByEdit = readOnlyEdit(entry, "PerformedByEdit");
    DateCompletedEdit = readOnlyEdit(entry, "DateCompletedEdit");
    RunningHoursEdit = readOnlyEdit(entry, "RunningHoursEdit");
    DescriptionMemo = named(new QPlainTextEdit(entry), "DescriptionMemo");
    DescriptionMemo->setReadOnly(true);
    auto* entryForm = new QFormLayout(entry);
    entryForm->addRow(QStringLiteral("Component:"), ComponentEdit);
    entryForm->addRow(QStringLiteral("Performed by:"), PerformedByEdit);
    entryForm->addRow(QStringLiteral("Date completed:"), DateCompletedEdit);
    entryForm->addRow(QStringLiteral("Running hours completed:"), RunningHoursEdit);
    entryForm->addRow(QStringLiteral("Description:"), DescriptionMemo);

    auto* job = new QGroupBox(QStringLiteral("Job details:"), this);
    JobNameValue = dashLabel(job, "JobNameValue");
    QFont bold = JobNameValue->font();
    bold.setBold(true);
    JobNameValue->setFont(bold);
    NextExpirationCaption = new QLabel(QStringLiteral("Next Expiration date:"), job);
    NextExpirationValue = dashLabel(job, "NextExpirationValue");
    DepartmentValue = dashLabel(job, "DepartmentValue");
    JobTypeValue = dashLabel(job, "JobTypeValue");
    auto* jobForm = new QFormLayout(job);
    jobForm->addRow(QStringLiteral("Job name:"), JobNameValue);
    jobForm->addRow(NextExpirationCaption, NextExpirationValue);
    jobForm->addRow(QStringLiteral("Department:"), DepartmentValue);
    jobForm->addRow(QStringLiteral("Job type:"), JobTypeValue);

    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    CorrectsLabel = named(new QLabel(this), "CorrectsLabel");
    CorrectsLabel->setVisible(false);
    CorrectBtn = named(new QPushButton(QStringLiteral("Correct.."), this), "CorrectBtn");
    CorrectBtn->setVisible(false);
    users::markCommand(CorrectBtn, users::CommandGroup::Record);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(CorrectsLabel);
    layout->addWidget(job);
    layout->addLayout(rightAlignedRow({CorrectBtn, CloseBtn}));

    ui::applyDialogRules(this, nullptr);
    // load must run after every widget exists, since it writes into them. loadSignature runs only
    // for a row that was read and found, and its status replaces m_read, so a failure there
    // reaches readStatus() like a failed read.
    load(data, historyId);
    if (m_read && m_found)
        m_read = loadSignature(data, historyId);
}

Status THistorikkFrm::loadSignature(TDataForm& data, qint64 historyId) {
    // A failed lookup returns here with its status and leaves both CorrectsLabel and CorrectBtn
    // hidden.
    const Result<std::optional<qint64>> corrects = history::correctedEntry(data.db(), historyId);
    if (!corrects)
        return corrects.status();
    // The inner optional is empty when this entry corrects no other entry, and then the label
    // stays hidden.
    if (*corrects) {
        CorrectsLabel->setText(QStringLiteral("This entry corrects entry no. %1.").arg(**corrects));
        CorrectsLabel->setVisible(true);
    }
    const Result<bool> signedEntry = history::isSigned(data.db(), historyId);
    if (!signedEntry.ok())
        return signedEntry.status();
    // Only a signed entry shows the button. The connection below is made either way, but the user
    // cannot reach a hidden button.
    CorrectBtn->setVisible(*signedEntry);
    // The lambda holds data by reference, so the TDataForm must outlive this window. The details
    // are read again at click time rather than kept from load, and a failed read or a vanished row
    // makes the click do nothing.
    connect(CorrectBtn, &QPushButton::clicked, this, [this, &data, historyId] {
        const Result<std::optional<HistoryDetails>> read =
            history::loadDetails(data.db(), historyId);
        if (!read || !*read)
            return;
        TCorrectHistoryFrm correction(data, **read, this);
        // An accepted correction closes this window as accepted with corrected() true, so the
        // caller can refresh what it lists.
        if (correction.exec() == QDialog::Accepted) {
            m_corrected = true;
            accept();
        }
    });
    return Status::success();
}

void THistorikkFrm::load(TDataForm& data, qint64 historyId) {
    // A failed read stores its status in m_read and leaves m_found false, so every field keeps its
    // initial text.
    const Result<std::optional<HistoryDetails>> read = history::loadDetails(data.db(), historyId);
    if (!read) {
        m_read = read.status();
        return;
    }
    // A successful read of a deleted row leaves m_found false and m_read a success, which is how
    // the caller tells the two cases apart.
    m_found = read->has_value();
    if (!m_found)
        return;
    const HistoryDetails& details = **read;
    ComponentEdit->setText(details.underCompN);
    PerformedByEdit->setText(details.hvemGJ);
    DateCompletedEdit->setText(details.datoUFRT);
    DescriptionMemo->setPlainText(details.infoHBleG);

    // historyDetailTexts turns the row into display strings. nextExpirationEnabled greys the
    // caption and its value together.
    const HistoryDetailTexts texts = historyDetailTexts(details);
    RunningHoursEdit->setText(texts.runningHoursCompleted);
    JobNameValue->setText(texts.jobName);
    NextExpirationValue->setText(texts.nextExpiration);
    NextExpirationCaption->setEnabled(texts.nextExpirationEnabled);
    NextExpirationValue->setEnabled(texts.nextExpirationEnabled);
    DepartmentValue->setText(texts.department);
    JobTypeValue->setText(texts.jobType);
}
