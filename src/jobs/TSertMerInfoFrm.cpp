/*
 * Implements the certificate details dialog. The caller fills the issued date and authority before
 * showing it and reads them back after OK. A show with an empty date fills in today. OK accepts
 * only when the date parses; the authority is not checked.
 */
#include "jobs/TSertMerInfoFrm.h"

#include "data/Dates.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TSertMerInfoFrm::TSertMerInfoFrm(QWidget* parent) : QDialog(parent, fixedDialogFlags()) {
    setWindowTitle(QStringLiteral("More info for sertificate"));
    // This date field is made without the button text that the sign-out dialog passes.
    const ui::DateField issued(this, "IssuedDate", "PickDateBtn");
    IssuedDate = issued.edit();
    PickDateBtn = issued.button();
    Authority = named(new QLineEdit(this), "Authority");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Issued date:"), this), 0, 0);
    grid->addWidget(IssuedDate, 0, 1);
    grid->addWidget(PickDateBtn, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Authoraty:"), this), 1, 0);
    grid->addWidget(Authority, 1, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));

    connect(OKBtn, &QPushButton::clicked, this, &TSertMerInfoFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

void TSertMerInfoFrm::showEvent(QShowEvent* event) {
    // Opens on the date the caller gave (the stored one); today only when there is none.
    if (IssuedDate->text().isEmpty())
        IssuedDate->setText(dates::toText(dates::today()));
    // The default date is set before the base class handles the show, so the field is already
    // filled when it appears.
    QDialog::showEvent(event);
}

// Only the issued date is checked here; an empty authority is accepted.
void TSertMerInfoFrm::OKBtnClick() {
    if (!dates::fromText(IssuedDate->text()).isValid()) {
        ui::information(this, QStringLiteral("The issued date that you have entered is reported "
                                             "to be the wrong format! Please type a valid date "
                                             "(e.g dd.mm.yyyy) in this field!"));
        // The bad text is cleared so that the user types a fresh date.
        IssuedDate->clear();
        IssuedDate->setFocus();
        return;
    }
    accept();
}
