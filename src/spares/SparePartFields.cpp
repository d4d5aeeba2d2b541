/*
 * Builds the form shared by both spare-part dialogs, with the part's edits, a supplier combo box
 * with a "New.." button, the storage-places box and a critical check box. entry() and setEntry()
 * copy between these widgets and a SparePartEntry; the component number and storage places are not
 * part of that copy. OppdaterCompoBox fills the supplier box from the database. The "New.."
 * handler also calls it after the address dialog closes.
 */
#include "spares/SparePartFields.h"

#include "data/TDataForm.h"
#include "spares/StoragePlacesBox.h"
#include "spares/SupplierStore.h"
#include "spares/TEnNyAdresse.h"
#include "ui/DialogLayout.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

SparePartFields::SparePartFields(TDataForm& data, sparechecks::PlaceDialog dialog,
                                 bool supplierEditable, QWidget* parent)
    : QWidget(parent), m_data(data) {
    PartName = named(new QLineEdit(this), "PartName");
    PartType = named(new QLineEdit(this), "PartType");
    Make = named(new QLineEdit(this), "Make");
    SupplierBox = named(new QComboBox(this), "SupplierBox");
    // An editable box accepts a supplier name that is not in the list; NoInsert keeps a typed name
    // from being added as an item on Return.
    SupplierBox->setEditable(supplierEditable);
    if (supplierEditable)
        SupplierBox->setInsertPolicy(QComboBox::NoInsert);
    NewSupplierBtn = named(new QPushButton(QStringLiteral("New.."), this), "NewSupplierBtn");
    SerieNr = named(new QLineEdit(this), "SerieNr");
    MiscInfo = named(new QPlainTextEdit(this), "MiscInfo");
    MiscInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Places = named(new StoragePlacesBox(dialog, this), "Places");
    Critical =
        named(new QCheckBox(QStringLiteral("Critical (for safety on board)"), this), "Critical");

    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(SupplierBox, 1);
    supplierRow->addWidget(NewSupplierBtn);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Part name:"), PartName);
    form->addRow(QStringLiteral("Type:"), PartType);
    form->addRow(QStringLiteral("Make:"), Make);
    form->addRow(QStringLiteral("Supplier:"), supplierRow);
    form->addRow(QStringLiteral("SerieNr:"), SerieNr);
    form->addRow(QStringLiteral("Misc. info:"), MiscInfo);
    // Rows added without a label span the full width of the form.
    form->addRow(Places);
    form->addRow(Critical);

    connect(NewSupplierBtn, &QPushButton::clicked, this, &SparePartFields::NewSupplierBtnClick);
}

void SparePartFields::OppdaterCompoBox() {
    const Result<QStringList> names = suppliers::names(m_data.db());
    if (!names) {
        ui::failure(this, QStringLiteral("The supplier list could not be read."), names.status());
        return;
    }
    // Taken before clear(), which would empty the current text.
    const QString held = SupplierBox->currentText();
    SupplierBox->clear();
    SupplierBox->addItems(*names);
    // A filled box would otherwise choose its first supplier by itself.
    if (SupplierBox->isEditable())
        SupplierBox->setEditText(held);
    else
        SupplierBox->setCurrentIndex(held.isEmpty() ? -1 : SupplierBox->findText(held));
}

SparePartEntry SparePartFields::entry() const {
    // underCompN is neither read nor written by this widget; it stays empty unless the caller sets
    // it.
    SparePartEntry entry;
    entry.navn = PartName->text();
    entry.type = PartType->text();
    entry.fabrikat = Make->text();
    // In an editable box this is the typed text; in a fixed box it is the chosen item, or empty
    // when none is chosen.
    entry.leverandoer = SupplierBox->currentText();
    entry.serieNr = SerieNr->text();
    entry.divInfo = MiscInfo->toPlainText();
    entry.critical = Critical->isChecked();
    return entry;
}

void SparePartFields::setEntry(const SparePartEntry& entry) {
    PartName->setText(entry.navn);
    PartType->setText(entry.type);
    Make->setText(entry.fabrikat);
    SupplierBox->setEditText(entry.leverandoer);
    SerieNr->setText(entry.serieNr);
    MiscInfo->setPlainText(entry.divInfo);
    Critical->setChecked(entry.critical);
}

void SparePartFields::NewSupplierBtnClick() {
    TEnNyAdresse dialog(m_data, this);
    // The dialog's result is not checked: the box is refilled either way and keeps its current
    // text, so a supplier just added shows up in the list.
    dialog.exec();
    OppdaterCompoBox();
}
