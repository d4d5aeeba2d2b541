/*
 * Storage-place prompt with one line edit: OK accepts and Cancel rejects, and the caller reads
 * StoredWhere after exec.
 */
#include "spares/TLagretHvor.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TLagretHvor::TLagretHvor(QWidget* parent) : QDialog(parent, fixedDialogFlags()) {
    setWindowTitle(QStringLiteral("Storage place"));
    StoredWhere = named(new QLineEdit(this), "StoredWhere");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Stored where:"), StoredWhere);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}
