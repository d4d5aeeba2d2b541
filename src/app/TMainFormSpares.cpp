#include "app/TMainForm.h"
#include "components/SpecificationCommands.h"
#include "spares/SparePartCommands.h"
#include "ui/KeyedList.h"

#include <QPushButton>
#include <QTreeWidget>

// The Specification and Spare parts tab commands and the supplier list. The dialogs and
// their rules live in the components and spares libraries; the main window only
// refreshes and reselects.

void TMainForm::connectSparePartCommands() {
    for (QPushButton* button : {btnEditSpecification, btnAddSparePart, btnEditSparePart,
                                btnDeleteSparePart, btnSparePartMoreInfo})
        button->setEnabled(true);
    connect(btnEditSpecification, &QPushButton::clicked, this, &TMainForm::SpeedButtn6Click);
    connect(btnAddSparePart, &QPushButton::clicked, this, &TMainForm::SpeedButton18Click);
    connect(btnEditSparePart, &QPushButton::clicked, this, [this] { SpeedButton19Click(false); });
    connect(ListView3, &QTreeWidget::itemDoubleClicked, this, [this] { SpeedButton19Click(true); });
    connect(btnDeleteSparePart, &QPushButton::clicked, this, &TMainForm::SpeedButton20Click);
    connect(btnSparePartMoreInfo, &QPushButton::clicked, this, &TMainForm::SpeedButton17Click);
}

void TMainForm::SpeedButtn6Click() {
    apply(components::editSpecification(this, m_data, selectedComponent()));
}

void TMainForm::SpeedButton18Click() {
    apply(spares::addSparePart(this, m_data, selectedComponent()));
}

void TMainForm::SpeedButton19Click(bool fromDoubleClick) {
    apply(spares::editSparePart(this, m_data, ui::selectedKeyNumber(ListView3), fromDoubleClick));
}

void TMainForm::SpeedButton20Click() {
    apply(spares::deleteSparePart(this, m_data, ui::selectedKeyNumber(ListView3)));
}

void TMainForm::SpeedButton17Click() {
    apply(spares::sparePartMoreInfo(this, m_data, ui::selectedKeyNumber(ListView3)));
}

void TMainForm::SpeedButton5Click() {
    spares::showSupplierList(this, m_data);
}

void TMainForm::Nyadresseiadresselisten1Click() {
    spares::showSupplierList(this, m_data);
}
