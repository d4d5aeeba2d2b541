/*
 * Builds six captioned line edits for one supplier in a single form layout and copies their texts
 * to and from a SupplierEntry.
 */
#include "spares/SupplierFields.h"

#include "ui/DialogLayout.h"

#include <QFormLayout>
#include <QLineEdit>

SupplierFields::SupplierFields(const QStringList& captions, QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](const char* name) {
        auto* line = named(new QLineEdit(this), name);
        // The row count before adding is the new row's index, so the captions are used in order;
        // with only five captions, QStringList::value gives OtherInfo an empty label.
        form->addRow(captions.value(form->rowCount()), line);
        return line;
    };
    SupplierName = edit("SupplierName");
    Address = edit("Address");
    Telephone = edit("Telephone");
    Fax = edit("Fax");
    Email = edit("Email");
    OtherInfo = edit("OtherInfo");
}

SupplierEntry SupplierFields::entry() const {
    return {SupplierName->text(), Address->text(), Telephone->text(),
            Fax->text(),          Email->text(),   OtherInfo->text()};
}

void SupplierFields::setEntry(const SupplierEntry& entry) {
    SupplierName->setText(entry.navn);
    Address->setText(entry.adresse);
    Telephone->setText(entry.telefon);
    Fax->setText(entry.fax);
    Email->setText(entry.ePost);
    OtherInfo->setText(entry.otherInf);
}
