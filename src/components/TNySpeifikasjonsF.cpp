/*
 * Collects a specification's serial number, make, misc info and critical flag and saves them for
 * KompNr. When editExisting ran before, m_rowid holds the stored row and save receives it to edit
 * that row; otherwise m_rowid is empty and a new row is added.
 */
#include "components/TNySpeifikasjonsF.h"

#include "components/SpecificationCheck.h"
#include "data/TDataForm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TNySpeifikasjonsF::TNySpeifikasjonsF(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("New spesfication for component"));
    SerieNr = named(new QLineEdit(this), "SerieNr");
    Make = named(new QLineEdit(this), "Make");
    MiscInfo = named(new QPlainTextEdit(this), "MiscInfo");
    Critical =
        named(new QCheckBox(QStringLiteral("Critical (for safety on board)"), this), "Critical");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Serie Nr:"), SerieNr);
    form->addRow(QStringLiteral("Make:"), Make);
    form->addRow(QStringLiteral("Misc info:"), MiscInfo);
    form->addRow(QString(), Critical);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    CancelBtn->setText(QStringLiteral("Canel"));

    connect(OKBtn, &QPushButton::clicked, this, &TNySpeifikasjonsF::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

// Must run before the dialog is shown; the rowid it keeps is what EditExisting reports and what
// OKBtnClick hands to save.
void TNySpeifikasjonsF::editExisting(const StoredSpecification& stored) {
    m_rowid = stored.rowid;
    SerieNr->setText(stored.entry.serieNr);
    Make->setText(stored.entry.fabrikat);
    MiscInfo->setPlainText(stored.entry.divInfo);
    Critical->setChecked(stored.entry.critical);
}

// Only the serial number is checked. A problem or a failed save keeps the dialog open with its
// input, so the user can correct or retry; KompNr is read only here, so the caller must set it
// before OK.
void TNySpeifikasjonsF::OKBtnClick() {
    if (const std::optional<FormProblem> problem = specificationProblem(SerieNr->text())) {
        ui::showProblem(this, *problem);
        return;
    }
    const SpecificationEntry entry{SerieNr->text(), Make->text(), MiscInfo->toPlainText(),
                                   Critical->isChecked()};
    // An empty m_rowid asks save for a new row; a set one names the row being edited.
    if (Status status = specifications::save(m_data.db(), KompNr, entry, m_rowid); !status) {
        ui::failure(this, QStringLiteral("The specification could not be saved."), status);
        return;
    }
    // Reached only after a successful write, so Accepted always means the row is stored.
    accept();
}
