#include "app/ComponentCommands.h"
#include "app/ShellLinks.h"
#include "app/TAbout.h"
#include "app/TMainForm.h"

#include <QApplication>

void TMainForm::Ad1Click() {
    apply(ComponentCommands::AddMain(this, m_data));
}

void TMainForm::Addsubcomponent1Click() {
    if (const TData* selected = selectedNode())
        apply(ComponentCommands::AddSub(this, m_data, *selected));
}

void TMainForm::SpeedButton8Click() {
    if (const TData* selected = selectedNode())
        apply(ComponentCommands::Rename(this, m_data, *selected));
}

void TMainForm::SpeedButton9Click() {
    if (const TData* selected = selectedNode())
        apply(ComponentCommands::Delete(this, m_data, *selected));
}

void TMainForm::Exit1Click() {
    QApplication::quit();
}

void TMainForm::Homepage1Click() {
    shell::openHomePage(m_settings);
}

void TMainForm::Emailauthor1Click() {
    shell::openSupportEmail(m_settings);
}

void TMainForm::PDFmanual1Click() {
    shell::openManual(m_settings);
}

void TMainForm::Forfatter1Click() {
    new TAbout(VesselName, m_settings, this);
}
