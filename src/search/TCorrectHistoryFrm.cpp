/*
 * A dialog filled from a signed history entry. On save it checks in order: the user's right to the
 * Record command group, a valid completion date, and a non-blank description. It then writes the
 * correction as a new entry through history::recordCorrection, naming the corrected entry by id.
 * Each failure shows a message and keeps the dialog open; only a successful write accepts.
 */
#include "search/TCorrectHistoryFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "jobs/SignedHistory.h"
#include "search/HistoryEntry.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"
#include "users/CommandCheck.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TCorrectHistoryFrm::TCorrectHistoryFrm(TDataForm& data, const HistoryDetails& signedEntry,
                                       QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_corrects(signedEntry.id) {
    setWindowTitle(QStringLiteral("Correct history entry"));
    PerformedByEdit = named(new QLineEdit(signedEntry.hvemGJ, this), "PerformedByEdit");
    m_date = std::make_unique<ui::DateField>(this, "DateCompletedEdit", "DateCompletedBtn");
    // The stored completion date is text, so it is parsed with dates::fromText before it reaches
    // the date field.
    m_date->setDate(dates::fromText(signedEntry.datoUFRT));
    RunningHoursEdit = named(new QLineEdit(signedEntry.gtUtfoert, this), "RunningHoursEdit");
    DescriptionMemo = named(new QPlainTextEdit(signedEntry.infoHBleG, this), "DescriptionMemo");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Performed by:"), PerformedByEdit);
    form->addRow(QStringLiteral("Date completed:"), m_date->row());
    form->addRow(QStringLiteral("Running hours completed:"), RunningHoursEdit);
    form->addRow(QStringLiteral("Description:"), DescriptionMemo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn, QStringLiteral("Save correction")));
    connect(OKBtn, &QPushButton::clicked, this, &TCorrectHistoryFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

TCorrectHistoryFrm::~TCorrectHistoryFrm() = default;

void TCorrectHistoryFrm::OKBtnClick() {
    // The right is checked before any field, so a user without it sees only that message, whatever
    // the fields hold.
    if (Status allowed =
            users::commandAllowed(m_data.db(), m_data.userName(), users::CommandGroup::Record);
        !allowed) {
        ui::information(this, allowed.message());
        return;
    }
    HistoryEntry entry;
    entry.datoUFRT = m_date->date();
    entry.hvemGJ = PerformedByEdit->text();
    entry.gtUtfoert = RunningHoursEdit->text();
    entry.infoHBleG = DescriptionMemo->toPlainText();
    // The date is checked before the description, so when both are wrong the date is reported and
    // focused first.
    if (!entry.datoUFRT.isValid()) {
        ui::information(
            this, QStringLiteral("Please type the date completed as %1.").arg(dates::format()));
        m_date->edit()->setFocus();
        return;
    }
    // A description of only spaces or line breaks counts as missing.
    if (entry.infoHBleG.trimmed().isEmpty()) {
        ui::information(this, QStringLiteral("Please describe the correction."));
        DescriptionMemo->setFocus();
        return;
    }
    // The id of the new entry is not used; only whether the write succeeded matters.
    const Result<qint64> written = history::recordCorrection(m_data.db(), m_corrects, entry);
    if (!written.ok()) {
        ui::failure(this, QStringLiteral("The correction could not be saved."), written.status());
        return;
    }
    // The dialog is accepted only after the write, so a caller can take Accepted to mean the
    // correction is stored.
    accept();
}
