#include "app/ShellLinks.h"

#include "data/Settings.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {

void openHomePage(const Settings& settings) {
    QDesktopServices::openUrl(QUrl::fromUserInput(settings.homePage()));
}

void openSupportEmail(const Settings& settings) {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(settings.supportEmail());
    QDesktopServices::openUrl(mail);
}

void openManual(const Settings& settings) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(settings.manualFile()));
}

} // namespace shell
