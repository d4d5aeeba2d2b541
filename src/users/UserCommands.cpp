/*
 * Runs each user command in its own modal dialog. The two sign-in paths share TSignInForm and
 * differ only in the callback, which passes the typed name and password to Session::signIn or
 * Session::switchTo. The boolean results report whether the dialog was accepted.
 */
#include "users/UserCommands.h"

#include "ui/MessageBox.h"
#include "users/Session.h"
#include "users/TPasswordFrm.h"
#include "users/TSignInForm.h"
#include "users/TUsersForm.h"

namespace users {

bool signInAtStart(Session& session) {
    TSignInForm form(QStringLiteral("Sign in to Quorvel"),
                     [&session](const QString& name, const QString& password) {
                         return session.signIn(name, password);
                     });
    return form.exec() == QDialog::Accepted;
}

bool switchUser(QWidget* parent, Session& session) {
    TSignInForm form(
        QStringLiteral("Switch user"),
        [&session](const QString& name, const QString& password) {
            return session.switchTo(name, password);
        },
        parent);
    return form.exec() == QDialog::Accepted;
}

void showUsers(QWidget* parent, TDataForm& data, Session& session) {
    TUsersForm form(data, session, parent);
    form.exec();
}

void changeOwnPassword(QWidget* parent, Session& session) {
    TPasswordFrm form(session, parent);
    // The confirmation appears only after acceptance, so a cancelled password dialog shows
    // nothing.
    if (form.exec() == QDialog::Accepted)
        ui::information(parent, QStringLiteral("Your password is changed."));
}

} // namespace users
