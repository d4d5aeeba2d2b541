#include "app/TMainForm.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"
#include "users/CommandGate.h"
#include "users/Session.h"
#include "users/UserCommands.h"

#include <QAction>
#include <QLabel>

// Who is signed in: the users window, a switch, one's own password, and what the window
// shows and opens for the signed-in user.

namespace {
const QString kCaption = QStringLiteral("Quorvel - v4.0");
}

void TMainForm::showSession() {
    const std::optional<users::User>& user = m_session->user();
    // The window's own commands and those of the windows it opened.
    users::gateCommands(this, *m_session);
    actSwitchUser->setEnabled(user.has_value());
    actChangePassword->setEnabled(user.has_value());
    m_signedIn->setText(
        user ? QStringLiteral("%1 (%2)").arg(user->name, users::roleName(user->role)) : QString());
    setWindowTitle(user ? QStringLiteral("%1 - %2").arg(kCaption, user->name) : kCaption);
}

bool TMainForm::permits(users::CommandGroup group) {
    if (m_session->mayUse(group))
        return true;
    ui::information(this, users::refusalText(group));
    return false;
}

void TMainForm::UsersClick() {
    users::showUsers(this, m_data, *m_session);
    // The first user signs in on being made; a role may have changed.
    showSession();
}

void TMainForm::SwitchUserClick() {
    if (users::switchUser(this, *m_session))
        showSession();
}

void TMainForm::ChangePasswordClick() {
    users::changeOwnPassword(this, *m_session);
}
