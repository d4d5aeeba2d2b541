/*
 * New-spare-part dialog for one component. The supplier names are loaded into the fields' supplier
 * box only when the part-name field first gains focus, through eventFilter. AddBtnClick checks the
 * name, sets the trimmed component number and writes the part with its storage places in one
 * spareparts::addWithPlaces call, then keeps the new ID and accepts.
 */
#include "spares/TNyResdel.h"

#include "data/TDataForm.h"
#include "spares/SpareChecks.h"
#include "spares/SparePartFields.h"
#include "spares/SparePartStore.h"
#include "spares/StoragePlacesBox.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TNyResdel::TNyResdel(TDataForm& data, const QString& kompNr, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_kompNr(kompNr) {
    setWindowTitle(QStringLiteral("New spare part for component"));
    Fields = named(new SparePartFields(data, sparechecks::PlaceDialog::New, false, this), "Fields");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Fields);
    layout->addLayout(okCancelRow(this, &AddBtn, &CancelBtn, QStringLiteral("Add..")));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    Fields->PartName->installEventFilter(this);
    connect(AddBtn, &QPushButton::clicked, this, &TNyResdel::AddBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, AddBtn);
}

bool TNyResdel::eventFilter(QObject* watched, QEvent* event) {
    // m_suppliersLoaded limits the load to the first focus; later focus events only pass on.
    if (watched == Fields->PartName && event->type() == QEvent::FocusIn && !m_suppliersLoaded) {
        m_suppliersLoaded = true;
        Fields->OppdaterCompoBox();
    }
    return QDialog::eventFilter(watched, event);
}

void TNyResdel::AddBtnClick() {
    SparePartEntry entry = Fields->entry();
    if (const std::optional<FormProblem> problem = sparechecks::newPartProblem(entry.navn)) {
        ui::showProblem(this, *problem);
        return;
    }
    // The component number from the constructor is trimmed: " K12 " is stored as "K12".
    entry.underCompN = m_kompNr.trimmed();
    const Result<qint64> added =
        spareparts::addWithPlaces(m_data.db(), entry, Fields->Places->places());
    if (!added.ok()) {
        ui::failure(this, QStringLiteral("The spare part could not be saved."), added.status());
        return;
    }
    m_addedId = *added;
    accept();
}
