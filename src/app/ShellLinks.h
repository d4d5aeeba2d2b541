#pragma once

class Settings;

// The maker's home page, the support address and the manual, opened by the desktop's
// own browser, mail program and document viewer.
namespace shell {

void openHomePage(const Settings& settings);
void openSupportEmail(const Settings& settings);
void openManual(const Settings& settings);

} // namespace shell
