/*
 * Lists the spare parts of one component in a modeless window that deletes itself when closed. The
 * constructor shows the window, then reads the component's name and its parts. The parts are kept
 * in m_parts in grid order, so a grid row indexes straight into that list when More info opens
 * TResDelMerInfo for the selected part.
 */
#include "spares/TViewSparePartFrm.h"

#include "data/ComponentName.h"
#include "data/TDataForm.h"
#include "spares/SpareChecks.h"
#include "spares/TResDelMerInfo.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TViewSparePartFrm::TViewSparePartFrm(TDataForm& data, const QString& number, QWidget* parent)
    : QDialog(parent), m_data(data) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View spare part info"));
    CompNr = named(new QLabel(number, this), "CompNr");
    CompName = named(new QLabel(this), "CompName");
    for (QLabel* label : {CompNr, CompName}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    PartsGrid = named(new QTableWidget(0, 5, this), "PartsGrid");
    PartsGrid->setHorizontalHeaderLabels({QStringLiteral("Serial Nr"), QStringLiteral("Name"),
                                          QStringLiteral("Make"), QStringLiteral("Type"),
                                          QStringLiteral("Critical F.Safety")});
    // These are widths for the first four columns; the fifth, Critical, keeps the table's default
    // width.
    const int widths[] = {50, 140, 85, 82};
    for (int column = 0; column < 4; ++column)
        PartsGrid->setColumnWidth(column, widths[column]);
    PartsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PartsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PartsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PartsGrid->verticalHeader()->hide();
    MoreInfoBtn = named(new QPushButton(QStringLiteral("More info.."), this), "MoreInfoBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Comp. Nr:"), CompNr);
    form->addRow(QStringLiteral("Comp Name:"), CompName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MoreInfoBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Spare parts for this component:"), this));
    layout->addWidget(PartsGrid);
    layout->addLayout(buttons);
    connect(MoreInfoBtn, &QPushButton::clicked, this, &TViewSparePartFrm::MoreInfoBtnClick);
    // With WA_DeleteOnClose set above, closing also frees the dialog, so no pointer to it may be
    // used after this.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);

    ui::applyDialogRules(this, MoreInfoBtn);
    const Result<QString> name = component::componentName(data.db(), number);
    const Result<QList<SparePart>> parts = spareparts::ofComponent(data.db(), number);
    // The window is shown before the reads are checked, so on failure it stays open with an empty
    // grid behind the message.
    show();
    if (!name || !parts) {
        // When both reads fail, the name's status is the one reported; the parts' status is shown
        // only when the name was read.
        ui::failure(this, QStringLiteral("The spare parts could not be read."),
                    name ? parts.status() : name.status());
        return;
    }
    CompName->setText(*name);
    m_parts = *parts;
    PartsGrid->setRowCount(int(m_parts.size()));
    for (int row = 0; row < m_parts.size(); ++row) {
        const SparePartEntry& e = m_parts[row].entry;
        // Cells follow the header order: serial number, name, make, type, then yes or no for
        // critical.
        const QStringList cells = {e.serieNr, e.navn, e.fabrikat, e.type,
                                   sparechecks::yesNo(e.critical)};
        for (int column = 0; column < cells.size(); ++column)
            PartsGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Selecting the first row gives currentRow a valid index, so More info works without a click.
    // With no parts, currentRow stays -1.
    if (!m_parts.isEmpty())
        PartsGrid->selectRow(0);
}

void TViewSparePartFrm::MoreInfoBtnClick() {
    const int row = PartsGrid->currentRow();
    // Guards the empty grid and any row outside m_parts.
    if (row < 0 || row >= m_parts.size())
        return;
    TResDelMerInfo info(m_data, m_parts[row], this);
    info.exec();
}
