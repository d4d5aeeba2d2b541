/*
 * Shows a component's number, name and first stored specification in a read-only window that stays
 * above other windows and frees itself when closed. The constructor shows the window and then
 * reads; when either read fails it reports the failure and leaves name and specification blank.
 * Without a stored specification only number and name are filled.
 */
#include "components/TSpesifikasjonFrm.h"

#include "components/SpecificationStore.h"
#include "data/ComponentName.h"
#include "data/TDataForm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* boldLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Construction shows the window, so the caller only creates it; nothing is written back.
TSpesifikasjonFrm::TSpesifikasjonFrm(TDataForm& data, const QString& number, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Spesification"));
    CompNr = boldLabel(this, "CompNr");
    CompName = boldLabel(this, "CompName");
    SerialNr = named(new QLabel(this), "SerialNr");
    Make = named(new QLabel(this), "Make");
    MiscInfo = named(new QPlainTextEdit(this), "MiscInfo");
    MiscInfo->setReadOnly(true);
    MiscInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Critical =
        named(new QCheckBox(QStringLiteral("Critical for safety onboard"), this), "Critical");
    // Shown, never changed: a click puts the stored value back.
    Critical->setFocusPolicy(Qt::NoFocus);
    // clicked carries the state after the user's toggle, so setting its opposite restores the
    // shown value; setChecked does not emit clicked, so this does not call itself again.
    connect(Critical, &QCheckBox::clicked, this,
            [this](bool checked) { Critical->setChecked(!checked); });
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Comp. Nr:"), CompNr);
    form->addRow(QStringLiteral("Comp. Name:"), CompName);
    form->addRow(QStringLiteral("Serial Nr:"), SerialNr);
    form->addRow(QStringLiteral("Make:"), Make);
    form->addRow(QStringLiteral("Misc. Info:"), MiscInfo);
    form->addRow(QString(), Critical);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    // close rather than accept: with WA_DeleteOnClose closing frees the window.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::close);

    ui::applyDialogRules(this, OKBtn);
    CompNr->setText(number);
    const Result<QString> name = component::componentName(data.db(), number);
    const Result<std::optional<StoredSpecification>> stored =
        specifications::first(data.db(), number);
    // The window is shown before the reads are checked, so a failure message appears with the
    // window already open.
    show();
    if (!name || !stored) {
        ui::failure(this, QStringLiteral("The specification could not be read."),
                    name ? stored.status() : name.status());
        return;
    }
    CompName->setText(*name);
    // first gives one stored row or none; with none, serial number, make, misc info and the
    // critical flag keep their blank defaults.
    if (const std::optional<StoredSpecification>& row = *stored) {
        SerialNr->setText(row->entry.serieNr);
        Make->setText(row->entry.fabrikat);
        MiscInfo->setPlainText(row->entry.divInfo);
        Critical->setChecked(row->entry.critical);
    }
}
