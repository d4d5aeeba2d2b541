#pragma once

class Settings;
class QWidget;

// The maker's home page, the support address and the manual, opened by the desktop's
// own browser, mail program and document viewer.
namespace shell {

void openHomePage(const Settings& settings);
void openSupportEmail(const Settings& settings);
void openManual(QWidget* parent); // the one shipped with the program

} // namespace shell
