/*
 * Search result window. It lists the hits in a three-column grid with the first selected; "More
 * info.." rereads the selected hit by its ID, moves the supplier list to it through the callback
 * and shows it read-only in TLeverandoerFrm.
 */
#include "spares/TLeverandSoekResFrm.h"

#include "data/TDataForm.h"
#include "spares/TLeverandoerFrm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TLeverandSoekResFrm::TLeverandSoekResFrm(TDataForm& data, const QList<Supplier>& hits,
                                         std::function<void(qint64)> positionSupplier,
                                         QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint), m_data(data),
      m_positionSupplier(std::move(positionSupplier)),
      m_rows(ResultGrid = ui::makeKeyedList(this, QStringLiteral("ResultGrid"),
                                            {{"Name", 132}, {"Address", 65}, {"Phone", 150}}),
             {&SupplierEntry::navn, &SupplierEntry::adresse, &SupplierEntry::telefon}) {
    setWindowTitle(QStringLiteral("Supplier search result"));
    m_rows.show(hits);
    // The search dialog opens this window only with hits, so row 0 exists.
    m_rows.selectRow(0);
    MoreInfoBtn = named(new QPushButton(QStringLiteral("More info.."), this), "MoreInfoBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close widow"), this), "CloseBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MoreInfoBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ResultGrid);
    layout->addLayout(buttons);
    connect(MoreInfoBtn, &QPushButton::clicked, this, &TLeverandSoekResFrm::MoreInfoBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, MoreInfoBtn);
}

void TLeverandSoekResFrm::MoreInfoBtnClick() {
    const Supplier* hit = m_rows.selected();
    if (!hit)
        return;
    // The stored row, by its ID: the hit may have been changed or deleted meanwhile.
    const Result<std::optional<Supplier>> supplier = suppliers::load(m_data.db(), hit->id);
    if (!supplier) {
        ui::failure(this, QStringLiteral("The supplier could not be read."), supplier.status());
        return;
    }
    if (!*supplier) {
        ui::information(this, QStringLiteral("This supplier is no longer in the address list."));
        return;
    }
    // The callback may be empty; when set it runs before the view opens.
    if (m_positionSupplier)
        m_positionSupplier((*supplier)->id);
    TLeverandoerFrm view(**supplier, this);
    view.exec();
}
