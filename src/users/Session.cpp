/*
 * Tracks who is signed in on a register and journals each change. signIn and switchTo both run
 * enter, which goes through check (the throttle, then the password) and then becomes. becomes sets
 * m_user and hands the name to TDataForm, and a journal failure undoes the switch. mayUse stays
 * closed until signInNeeded has found the users table empty or someone is signed in. Password
 * changes go to the store's setPassword only after the code checks who is asking.
 */
#include "users/Session.h"

#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/TDataForm.h"

#include <QJsonObject>

namespace users {

Session::Session(TDataForm& data, SignInThrottle::Clock clock)
    : m_data(data), m_throttle(std::move(clock)) {}

Result<bool> Session::signInNeeded() {
    const Result<QList<User>> users = readUsers(m_data.db());
    // Set before the failure return, so a read error leaves m_withoutUsers false and every command
    // closed.
    m_withoutUsers = users && users->isEmpty();
    if (!users)
        return users.status();
    return !m_withoutUsers;
}

std::optional<Role> Session::role() const {
    return m_user ? std::optional<Role>(m_user->role) : std::nullopt;
}

bool Session::mayUse(CommandGroup group) const {
    return m_user ? users::mayUse(m_user->role, group) : m_withoutUsers;
}

Result<std::optional<User>> Session::check(const QString& name, const QString& password,
                                           SignInAnswer* answer) {
    // A try made while the throttle still waits is refused with the wait that is left. It does not
    // read the users and does not count as another failure.
    if (const std::chrono::milliseconds wait = m_throttle.waitLeft(); wait.count() > 0) {
        *answer = {Status::failure(QStringLiteral("Wait a moment before the next try.")), wait};
        return std::optional<User>();
    }
    const Result<std::optional<User>> checked = checkPassword(m_data.db(), name, password);
    // A database error is passed on unchanged, with no throttle count and no journal entry.
    if (!checked) {
        answer->status = checked.status();
        return checked;
    }
    if (*checked) {
        m_throttle.succeeded();
        return checked;
    }
    // Only a wrong password counts as a failure. The throttle's delay goes back to the form, which
    // waits that long before showing the refusal.
    answer->delay = m_throttle.failed();
    const Status journaled = journal::event(m_data.db(), QStringLiteral("failed sign-in"), name);
    // When the journal cannot be written, its error replaces the wrong-password message. The
    // throttle count has already gone up.
    answer->status = journaled ? Status::failure(QStringLiteral("The user name or the password "
                                                                "is wrong."))
                               : journaled;
    return checked;
}

void Session::becomes(const std::optional<User>& user) {
    m_user = user;
    m_data.setUserName(user ? user->name : QString());
}

SignInAnswer Session::signIn(const QString& name, const QString& password) {
    return enter(name, password, QStringLiteral("sign-in"), false);
}

SignInAnswer Session::switchTo(const QString& name, const QString& password) {
    return enter(name, password, QStringLiteral("switch user"), true);
}

SignInAnswer Session::enter(const QString& name, const QString& password, const QString& what,
                            bool namesBefore) {
    SignInAnswer answer;
    const Result<std::optional<User>> user = check(name, password, &answer);
    if (!user || !*user)
        return answer;
    // Kept so that a failed journal write can restore the user who was signed in before, or nobody
    // at a first sign-in.
    const std::optional<User> before = m_user;
    becomes(*user);
    QJsonObject details;
    // For a switch, "from" holds the previous name, or an empty text when nobody was signed in.
    if (namesBefore)
        details.insert(QStringLiteral("from"), before ? before->name : QString());
    if (Status journaled = journal::event(m_data.db(), what, (*user)->name, details); !journaled) {
        // Nobody is signed in whose sign-in the journal lacks.
        becomes(before);
        answer.status = journaled;
    }
    return answer;
}

Status Session::signOut() {
    if (!m_user)
        return Status::success();
    // Sign-out is journaled before the user is dropped, so the user stays signed in when the
    // journal write fails.
    if (Status journaled = journal::event(m_data.db(), QStringLiteral("sign-out"), m_user->name);
        !journaled)
        return journaled;
    becomes(std::nullopt);
    return Status::success();
}

Status Session::changeOwnPassword(const QString& present, const QString& password) {
    if (!m_user)
        return Status::failure(QStringLiteral("Nobody is signed in."));
    // The present password is checked directly against the store, not through check. A wrong one
    // therefore neither meets the throttle nor is journaled as a failed sign-in.
    const Result<std::optional<User>> user = checkPassword(m_data.db(), m_user->name, present);
    if (!user)
        return user.status();
    if (!*user)
        return Status::failure(QStringLiteral("The present password is wrong."));
    return setPassword(m_data.db(), m_user->name, password, QStringLiteral("password changed"));
}

Status Session::resetPassword(const QString& name, const QString& password) {
    if (!m_user || m_user->role != Role::ChiefEngineer)
        return Status::failure(
            QStringLiteral("Only a chief engineer may reset another user's password."));
    // Names are compared case-folded, so a name that differs from one's own only in letter case
    // still counts as oneself.
    if (foldCase(name) == foldCase(m_user->name))
        return Status::failure(QStringLiteral("Change your own password with the present one."));
    return setPassword(m_data.db(), name, password, QStringLiteral("password reset"));
}

} // namespace users
