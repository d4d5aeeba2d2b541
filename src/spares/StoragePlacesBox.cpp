/*
 * A widget with a one-column list of storage places and buttons to add and delete them. New and
 * Delete each ask first, through a TLagretHvor dialog or a yes/no question. They then call the
 * optional onAdd or onRemove hook and change the list only when that hook is unset or returns
 * true. After each button action, the column width is set again from
 * sparechecks::placeColumnWidth, which depends on the dialog kind and the row count.
 */
#include "spares/StoragePlacesBox.h"

#include "spares/TLagretHvor.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

StoragePlacesBox::StoragePlacesBox(sparechecks::PlaceDialog dialog, QWidget* parent)
    : QWidget(parent), m_dialog(dialog) {
    PlacesList = named(new QTreeWidget(this), "PlacesList");
    PlacesList->setHeaderLabels({QStringLiteral("Stored where")});
    PlacesList->setRootIsDecorated(false);
    PlacesList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlacesList->setMouseTracking(true); // hot tracking
    PlacesList->header()->setSectionsClickable(false);
    PlacesList->header()->setStretchLastSection(false); // the width rule sets it
    DeletePlaceBtn = named(new QPushButton(QStringLiteral("Delete"), this), "DeletePlaceBtn");
    NewPlaceBtn = named(new QPushButton(QStringLiteral("New.."), this), "NewPlaceBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DeletePlaceBtn);
    buttons->addWidget(NewPlaceBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Already registered storage places:"), this));
    layout->addWidget(PlacesList);
    layout->addLayout(buttons);
    // Sets the width for the empty list; the two button handlers set it again after each change.
    applyWidthRule();
    // A place picked in the list is no reason to save the whole spare part.
    ui::keepReturnIn(PlacesList);

    connect(NewPlaceBtn, &QPushButton::clicked, this, &StoragePlacesBox::NewPlaceBtnClick);
    connect(DeletePlaceBtn, &QPushButton::clicked, this, &StoragePlacesBox::DeletePlaceBtnClick);
}

void StoragePlacesBox::addRow(const QString& place) {
    // Giving the tree as parent appends the item as a top-level row that the tree owns.
    new QTreeWidgetItem(PlacesList, {place});
}

QStringList StoragePlacesBox::places() const {
    QStringList places;
    for (int row = 0; row < PlacesList->topLevelItemCount(); ++row)
        places << PlacesList->topLevelItem(row)->text(0);
    return places;
}

void StoragePlacesBox::applyWidthRule() {
    PlacesList->setColumnWidth(
        0, sparechecks::placeColumnWidth(m_dialog, PlacesList->topLevelItemCount()));
}

void StoragePlacesBox::NewPlaceBtnClick() {
    TLagretHvor dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        // The hook sees the text before any row exists, so a hook that returns false leaves the
        // list untouched.
        const QString place = dialog.StoredWhere->text();
        if (!onAdd || onAdd(place))
            addRow(place);
    }
    // Also runs on cancel, when the row count and so the width are unchanged.
    applyWidthRule();
}

void StoragePlacesBox::DeletePlaceBtnClick() {
    QTreeWidgetItem* current = PlacesList->currentItem();
    // A current item that is not selected counts as no selection, giving -1 for
    // placeDeleteProblem.
    const int selected =
        current && current->isSelected() ? PlacesList->indexOfTopLevelItem(current) : -1;
    if (const std::optional<FormProblem> problem =
            sparechecks::placeDeleteProblem(PlacesList->topLevelItemCount(), selected)) {
        ui::showProblem(this, *problem);
        return;
    }
    // onRemove gets the row index while the item is still in the list; takeTopLevelItem hands
    // ownership back, hence the delete.
    if (ui::question(this, QStringLiteral("Are you sure you want to delete this item?")) &&
        (!onRemove || onRemove(selected)))
        delete PlacesList->takeTopLevelItem(selected);
    applyWidthRule();
}
