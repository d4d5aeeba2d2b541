/*
 * Hands the home page, the support address and the shipped manual to the desktop through
 * QDesktopServices; the first two come from the settings.
 */
#include "app/ShellLinks.h"

#include "app/SharedFiles.h"
#include "data/Settings.h"
#include "ui/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace shell {

void openHomePage(const Settings& settings) {
    // fromUserInput accepts a bare host name and adds a scheme.
    QDesktopServices::openUrl(QUrl::fromUserInput(settings.homePage()));
}

void openSupportEmail(const Settings& settings) {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(settings.supportEmail());
    QDesktopServices::openUrl(mail);
}

void openManual(QWidget* parent) {
    const QString manual = shared::file(shared::kManual);
    // A missing manual gets a message naming where it belongs, instead of being passed to the
    // desktop.
    if (!QFileInfo::exists(manual)) {
        ui::error(
            parent,
            QStringLiteral("The manual %1 is missing.").arg(QDir::toNativeSeparators(manual)));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

} // namespace shell
