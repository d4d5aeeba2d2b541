/*
 * Add-supplier dialog. AddBtnClick checks only the name with sparechecks::newSupplierProblem,
 * writes the whole entry with suppliers::add and keeps the new ID for addedId() before accepting.
 * A reported problem or a failed write leaves the dialog open with the fields as typed; after
 * Cancel addedId() stays 0.
 */
#include "spares/TEnNyAdresse.h"

#include "data/TDataForm.h"
#include "spares/SpareChecks.h"
#include "spares/SupplierFields.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QVBoxLayout>

TEnNyAdresse::TEnNyAdresse(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint), m_data(data) {
    setWindowTitle(QStringLiteral("Add new supplier address"));
    Fields = named(new SupplierFields({QStringLiteral("Supplier name:"), QStringLiteral("Address:"),
                                       QStringLiteral("Telephone:"), QStringLiteral("Fax:"),
                                       QStringLiteral("E-mail:"), QStringLiteral("Other info:")},
                                      this),
                   "Fields");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Fields);
    // Escape rejects the dialog: "Cancel".
    layout->addLayout(okCancelRow(this, &AddBtn, &CancelBtn, QStringLiteral("Add")));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    connect(AddBtn, &QPushButton::clicked, this, &TEnNyAdresse::AddBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, AddBtn);
}

void TEnNyAdresse::AddBtnClick() {
    const SupplierEntry entry = Fields->entry();
    // The other fields are written as typed, empty ones too.
    if (const std::optional<FormProblem> problem = sparechecks::newSupplierProblem(entry.navn)) {
        ui::showProblem(this, *problem);
        return;
    }
    const Result<qint64> added = suppliers::add(m_data.db(), entry);
    if (!added.ok()) {
        ui::failure(this, QStringLiteral("The supplier could not be saved."), added.status());
        return;
    }
    m_addedId = *added;
    accept();
}
