/*
 * Edit-supplier dialog. It shows the supplier's fields in a group box and, on "Edit..", writes
 * them back with suppliers::update under the ID taken at construction. A failed save, a supplier
 * deleted since the list was read included, shows the error and keeps the dialog open; a
 * successful one accepts it.
 */
#include "spares/TLeverandEditFrm.h"

#include "data/TDataForm.h"
#include "spares/SupplierFields.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QGroupBox>
#include <QVBoxLayout>

TLeverandEditFrm::TLeverandEditFrm(TDataForm& data, const Supplier& supplier, QWidget* parent)
    : QDialog(parent), m_data(data), m_id(supplier.id) {
    setWindowTitle(QStringLiteral("Edit supplier"));
    auto* frame = new QGroupBox(QStringLiteral("Options:"), this);
    Fields = named(new SupplierFields({QStringLiteral("Name:"), QStringLiteral("Adress:"),
                                       QStringLiteral("Telephone:"), QStringLiteral("Fax:"),
                                       QStringLiteral("Email:"), QStringLiteral("Other info:")},
                                      frame),
                   "Fields");
    (new QVBoxLayout(frame))->addWidget(Fields);
    Fields->setEntry(supplier.entry);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(okCancelRow(this, &EditBtn, &CancelBtn, QStringLiteral("Edit..")));
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    connect(EditBtn, &QPushButton::clicked, this, &TLeverandEditFrm::EditBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, EditBtn);
}

void TLeverandEditFrm::EditBtnClick() {
    if (Status status = suppliers::update(m_data.db(), m_id, Fields->entry()); !status) {
        ui::failure(this, QStringLiteral("The supplier could not be saved."), status);
        return;
    }
    accept();
}
