/*
 * Shows one spare part read-only in a dialog that stays on top of other windows. The constructor
 * fills the labels once from the copy of the part it keeps. The storage-place grid is read from
 * the database at construction and again each time the window is activated. The supplier button
 * looks the supplier up by the part's supplier name when clicked, and opens it in a modal
 * TLeverandoerFrm.
 */
#include "spares/TResDelMerInfo.h"

#include "data/TDataForm.h"
#include "spares/SpareChecks.h"
#include "spares/StoragePlaceStore.h"
#include "spares/SupplierStore.h"
#include "spares/TLeverandoerFrm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TResDelMerInfo::TResDelMerInfo(TDataForm& data, const SparePart& part, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint), m_data(data), m_part(part) {
    setWindowTitle(QStringLiteral("Spare part more information"));
    const SparePartEntry& entry = part.entry;
    // Builds a named label and sets bold explicitly in both cases, so a label built with the
    // default false is plain.
    const auto label = [this](const char* name, const QString& text, bool bold = false) {
        auto* l = named(new QLabel(text, this), name);
        QFont font = l->font();
        font.setBold(bold);
        l->setFont(font);
        return l;
    };
    PartName = label("PartName", entry.navn, true);
    SerialNr = label("SerialNr", entry.serieNr, true);
    PartType = label("PartType", entry.type);
    Make = label("Make", entry.fabrikat);
    // The miscellaneous info is a read-only text box rather than a label, so long text can scroll
    // instead of stretching the form.
    MiscInfo = named(new QPlainTextEdit(entry.divInfo, this), "MiscInfo");
    MiscInfo->setReadOnly(true);
    Critical = label("Critical", sparechecks::yesNo(entry.critical));
    SupplierName = label("SupplierName", entry.leverandoer);
    SupplierInfoBtn =
        named(new QPushButton(QStringLiteral("Supplier info..."), this), "SupplierInfoBtn");
    PlacesGrid = named(new QTableWidget(0, 1, this), "PlacesGrid");
    PlacesGrid->setHorizontalHeaderLabels({QStringLiteral("Stored where")});
    PlacesGrid->setColumnWidth(0, 399);
    PlacesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PlacesGrid->verticalHeader()->hide();
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");

    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(SupplierName, 1);
    supplierRow->addWidget(SupplierInfoBtn);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Spare part:"), PartName);
    form->addRow(QStringLiteral("Serial Nr:"), SerialNr);
    form->addRow(QStringLiteral("Type:"), PartType);
    form->addRow(QStringLiteral("Make:"), Make);
    form->addRow(QStringLiteral("Misc. Info:"), MiscInfo);
    form->addRow(QStringLiteral("Critical for safety:"), Critical);
    form->addRow(QStringLiteral("Supplier:"), supplierRow);
    form->addRow(QStringLiteral("Storage places onboard:"), PlacesGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);

    // A supplier name that is empty or only blanks leaves the button disabled, so
    // SupplierInfoBtnClick is never reached through it for a blank name.
    SupplierInfoBtn->setEnabled(!entry.leverandoer.trimmed().isEmpty());
    readPlaces();
    connect(SupplierInfoBtn, &QPushButton::clicked, this, &TResDelMerInfo::SupplierInfoBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, OKBtn);
}

bool TResDelMerInfo::event(QEvent* event) {
    // Places may have changed in another window meanwhile.
    if (event->type() == QEvent::WindowActivate)
        readPlaces();
    return QDialog::event(event);
}

void TResDelMerInfo::readPlaces() {
    // Places are fetched by the part's id, not by its name.
    const Result<QList<StoragePlace>> places = storageplaces::of(m_data.db(), m_part.id);
    if (!places)
        return; // the grid keeps what it showed
    // Setting the row count to the list's size drops rows left over from a longer earlier list,
    // and an empty list leaves no rows. setItem then replaces the items in the rows that are kept.
    PlacesGrid->setRowCount(int(places->size()));
    for (int row = 0; row < places->size(); ++row)
        PlacesGrid->setItem(row, 0, new QTableWidgetItem(places->at(row).lagerHvor));
}

// There are three outcomes. A read failure reports its status. No match tells the user the
// supplier is missing from the address list. A match opens the supplier in a modal dialog on the
// stack, which lives until it closes.
void TResDelMerInfo::SupplierInfoBtnClick() {
    // Names may repeat: the first supplier by ID is shown.
    const Result<std::optional<Supplier>> supplier =
        suppliers::firstNamed(m_data.db(), m_part.entry.leverandoer);
    if (!supplier) {
        ui::failure(this, QStringLiteral("The supplier could not be read."), supplier.status());
        return;
    }
    // The read succeeded but found no supplier of that name.
    if (!*supplier) {
        ui::information(
            this, QStringLiteral("The supplier of this spare part is not in the address list."));
        return;
    }
    TLeverandoerFrm view(**supplier, this);
    view.exec();
}
