#include "search/THistorikkFrm.h"

#include "data/TDataForm.h"
#include "search/HistoryEntry.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(job);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);

    ui::applyDialogRules(this, nullptr);
    load(data, historyId);
}

void THistorikkFrm::load(TDataForm& data, qint64 historyId) {
    const Result<std::optional<HistoryDetails>> read = history::loadDetails(data.db(), historyId);
    if (!read) {
        m_read = read.status();
        return;
    }
    m_found = read->has_value();
    if (!m_found)
        return;
    const HistoryDetails& details = **read;
    ComponentEdit->setText(details.underCompN);
    PerformedByEdit->setText(details.hvemGJ);
    DateCompletedEdit->setText(details.datoUFRT);
    DescriptionMemo->setPlainText(details.infoHBleG);

    const HistoryDetailTexts texts = historyDetailTexts(details);
    RunningHoursEdit->setText(texts.runningHoursCompleted);
    JobNameValue->setText(texts.jobName);
    NextExpirationValue->setText(texts.nextExpiration);
    NextExpirationCaption->setEnabled(texts.nextExpirationEnabled);
    NextExpirationValue->setEnabled(texts.nextExpirationEnabled);
    DepartmentValue->setText(texts.department);
    JobTypeValue->setText(texts.jobType);
}
