#include "app/DetailTabs.h"
#include "app/TMainForm.h"
#include "components/SpecificationCommands.h"
#include "spares/SparePartCommands.h"
#include "users/Roles.h"

// The Specification and Spare parts tab commands and the supplier list. The dialogs and
// their rules live in the components and spares libraries; the main window only
// refreshes and reselects.

void TMainForm::connectSparePartCommands() {
    connect(m_tabs, &DetailTabs::editSpecificationRequested, this, &TMainForm::SpeedButtn6Click);
    connect(m_tabs, &DetailTabs::addSparePartRequested, this, &TMainForm::SpeedButton18Click);
    connect(m_tabs, &DetailTabs::editSparePartRequested, this, &TMainForm::SpeedButton19Click);
    connect(m_tabs, &DetailTabs::deleteSparePartRequested, this, &TMainForm::SpeedButton20Click);
    connect(m_tabs, &DetailTabs::sparePartInfoRequested, this, &TMainForm::SpeedButton17Click);
}

void TMainForm::SpeedButtn6Click() {
    apply(components::editSpecification(this, m_data, selectedComponent()));
}

void TMainForm::SpeedButton18Click() {
    apply(spares::addSparePart(this, m_data, selectedComponent()));
}

void TMainForm::SpeedButton19Click(bool fromDoubleClick) {
    if (!permits(users::CommandGroup::Edit)) // a double click has no button to close
        return;
    apply(spares::editSparePart(this, m_data, m_tabs->selectedKey(ui::Data::SpareParts),
                                fromDoubleClick));
}

void TMainForm::SpeedButton20Click() {
    apply(spares::deleteSparePart(this, m_data, m_tabs->selectedKey(ui::Data::SpareParts)));
}

void TMainForm::SpeedButton17Click() {
    apply(spares::sparePartMoreInfo(this, m_data, m_tabs->selectedKey(ui::Data::SpareParts)));
}

void TMainForm::SpeedButton5Click() {
    spares::showSupplierList(this, m_data);
}

void TMainForm::Nyadresseiadresselisten1Click() {
    spares::showSupplierList(this, m_data);
}
