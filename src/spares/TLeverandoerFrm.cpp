/*
 * Read-only view of one supplier: the name in bold, telephone, fax and e-mail in labels, address
 * and other info in frameless read-only text boxes that keep line breaks, and one OK button that
 * accepts. The values are copied once at construction and not refreshed.
 */
#include "spares/TLeverandoerFrm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Text is set at creation; read-only still lets it be selected and scrolled.
QPlainTextEdit* readOnlyText(QWidget* parent, const char* name, const QString& text) {
    auto* box = named(new QPlainTextEdit(text, parent), name);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    return box;
}

} // namespace

TLeverandoerFrm::TLeverandoerFrm(const Supplier& supplier, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Supplier"));
    const SupplierEntry& entry = supplier.entry;
    SupplierName = named(new QLabel(entry.navn, this), "SupplierName");
    // The label's own font is copied and only made bold.
    QFont bold = SupplierName->font();
    bold.setBold(true);
    SupplierName->setFont(bold);
    Address = readOnlyText(this, "Address", entry.adresse);
    Telephone = named(new QLabel(entry.telefon, this), "Telephone");
    Fax = named(new QLabel(entry.fax, this), "Fax");
    Email = named(new QLabel(entry.ePost, this), "Email");
    OtherInfo = readOnlyText(this, "OtherInfo", entry.otherInf);
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), SupplierName);
    form->addRow(QStringLiteral("Address:"), Address);
    form->addRow(QStringLiteral("Telephone:"), Telephone);
    form->addRow(QStringLiteral("Fax:"), Fax);
    form->addRow(QStringLiteral("E-mail:"), Email);
    form->addRow(QStringLiteral("Other info:"), OtherInfo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, OKBtn);
}
