/*
 * Edit-spare-part dialog. It fills SparePartFields from the part, loads the part's storage places,
 * and hooks the places box's add and remove callbacks so that each change is written at once while
 * PlaceIds stays row for row with the box. The part's own fields are written only by EditBtnClick,
 * which accepts the dialog once the update succeeds; Cancel does not undo place changes.
 */
#include "spares/TEdtSparePartFrm.h"

#include "data/TDataForm.h"
#include "spares/SparePartFields.h"
#include "spares/StoragePlaceStore.h"
#include "spares/StoragePlacesBox.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QVBoxLayout>

TEdtSparePartFrm::TEdtSparePartFrm(TDataForm& data, const SparePart& part, QWidget* parent)
    : QDialog(parent), m_data(data), m_part(part) {
    setWindowTitle(QStringLiteral("Edit spare part"));
    PartId = QString::number(part.id);
    Fields = named(new SparePartFields(data, sparechecks::PlaceDialog::Edit, true, this), "Fields");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Fields);
    layout->addLayout(okCancelRow(this, &EditBtn, &CancelBtn, QStringLiteral("Edit..")));
    EditBtn->setObjectName(QStringLiteral("EditBtn"));

    Fields->setEntry(part.entry);
    Fields->OppdaterCompoBox();
    // Each callback reports with its bool whether the database write succeeded; remove gets the
    // box's row index.
    Fields->Places->onAdd = [this](const QString& place) { return addPlace(place); };
    Fields->Places->onRemove = [this](int row) { return removePlace(row); };
    loadPlaces();
    connect(EditBtn, &QPushButton::clicked, this, &TEdtSparePartFrm::EditBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, EditBtn);
}

void TEdtSparePartFrm::loadPlaces() {
    const Result<QList<StoragePlace>> places = storageplaces::of(m_data.db(), m_part.id);
    if (!places) {
        ui::failure(this, QStringLiteral("The storage places could not be read."), places.status());
        return;
    }
    // PlaceIds and the box's rows are filled in the same order, so entry i of PlaceIds is the ID
    // of row i, which removePlace relies on. On a read failure both stay empty.
    for (const StoragePlace& place : *places) {
        PlaceIds << QString::number(place.id);
        Fields->Places->addRow(place.lagerHvor);
    }
    Fields->Places->applyWidthRule();
}

bool TEdtSparePartFrm::addPlace(const QString& place) {
    const Result<qint64> added = storageplaces::add(m_data.db(), m_part.id, place);
    if (!added.ok()) {
        ui::failure(this, QStringLiteral("The storage place could not be saved."), added.status());
        return false;
    }
    // The ID is recorded only after the write succeeded, so a failed add leaves PlaceIds
    // unchanged.
    PlaceIds << QString::number(*added);
    return true;
}

bool TEdtSparePartFrm::removePlace(int row) {
    // `row` must be a valid index of PlaceIds; the ID is dropped from PlaceIds only after the
    // delete succeeds.
    if (Status status = storageplaces::remove(m_data.db(), PlaceIds.at(row).toLongLong());
        !status) {
        ui::failure(this, QStringLiteral("The storage place could not be deleted."), status);
        return false;
    }
    PlaceIds.removeAt(row);
    return true;
}

void TEdtSparePartFrm::EditBtnClick() {
    if (Status status = spareparts::update(m_data.db(), m_part.id, Fields->entry()); !status) {
        ui::failure(this, QStringLiteral("The spare part could not be saved."), status);
        return;
    }
    accept();
}
