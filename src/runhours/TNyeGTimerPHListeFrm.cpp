/*
 * Edits the current reading of one counter row, found by its id. The constructor shows the stored
 * value and keeps it as a whole number when it parses as one. OKBtnClick validates the new value
 * and asks for confirmation when it is lower than the kept one. It then saves through
 * counters::updateReading. The dialog is accepted only after a successful save, which is when
 * TGangTHovedListe rereads and redraws its row.
 */
#include "runhours/TNyeGTimerPHListeFrm.h"

#include "data/TDataForm.h"
#include "data/WholeNumber.h"
#include "runhours/CounterStore.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNyeGTimerPHListeFrm::TNyeGTimerPHListeFrm(TDataForm& data, const QString& counterId,
                                           QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_counterId(counterId) {
    setWindowTitle(QStringLiteral("Update running hours on mainlist running hours"));
    setFixedSize(394, 122);

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    OldValue = named(new QLabel(group), "OldValue");
    QFont bold = OldValue->font();
    bold.setBold(true);
    OldValue->setFont(bold);
    RunningHoursToday = named(new QLineEdit(group), "RunningHoursToday");
    grid->addWidget(new QLabel(QStringLiteral("Old value:"), group), 0, 0);
    grid->addWidget(OldValue, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Running hours today:"), group), 1, 0);
    grid->addWidget(RunningHoursToday, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));

    // A failed or missing read leaves the label empty and m_lastReading unset, so OKBtnClick asks
    // no lower-value question.
    if (const Result<std::optional<CounterRow>> row = counters::byId(m_data.db(), m_counterId);
        row && *row) {
        OldValue->setText((*row)->idag);
        // Stays unset when the stored text is not a whole number, which also skips the lower-value
        // check.
        m_lastReading = wholeNumber((*row)->idag);
    }

    connect(OKBtn, &QPushButton::clicked, this, &TNyeGTimerPHListeFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

void TNyeGTimerPHListeFrm::OKBtnClick() {
    const std::optional<int> hours = wholeNumber(RunningHoursToday->text());
    if (!hours) {
        ui::error(this, QStringLiteral("The number you have entered in the field \"Running hours "
                                       "today\" is not a valid number."));
        RunningHoursToday->setFocus();
        return;
    }
    // A lower value is allowed once confirmed: with a last reading of 5000, typing 120 asks first,
    // and declining keeps the dialog open on the field.
    if (m_lastReading && *hours < *m_lastReading &&
        !ui::question(this, QStringLiteral("The new reading is lower than the last one (%1). Has "
                                           "the meter been replaced?")
                                .arg(*m_lastReading))) {
        RunningHoursToday->setFocus();
        return;
    }
    // A failed save keeps the dialog open with the typed value, so the caller does not refresh its
    // row.
    if (Status status = counters::updateReading(m_data.db(), m_counterId, *hours); !status) {
        ui::failure(this, QStringLiteral("The running hours could not be saved."), status);
        return;
    }
    accept();
}
