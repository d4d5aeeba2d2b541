/*
 * Menu commands that neither read nor change the register: quitting, opening the home page, the
 * support mail and the manual, and showing the About window.
 */
#include "app/ShellLinks.h"
#include "app/TAbout.h"
#include "app/TMainForm.h"

#include <QApplication>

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
    shell::openManual(this);
}

void TMainForm::Forfatter1Click() {
    new TAbout(VesselName, m_settings, this);
}
