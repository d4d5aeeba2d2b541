/*
 * Checks typed user fields in the same order as addUser and returns only the first problem, naming
 * the field to focus. Name and role problems keep the typed text (Fix::Keep), while password
 * problems clear it (Fix::Clear).
 */
#include "users/UserFormCheck.h"

#include "users/Passwords.h"

namespace users {

std::optional<FormProblem> newUserProblem(const NewUser& user, const QList<User>& existing) {
    if (const std::optional<QString> problem = nameProblem(user.name, existing))
        return FormProblem{*problem, QStringLiteral("edtUserName"), FormProblem::Fix::Keep, false};
    // An empty `existing` means this user would be the first, which addUser also refuses inside
    // its transaction.
    if (existing.isEmpty() && user.role != Role::ChiefEngineer)
        return FormProblem{QStringLiteral("The first user is always a chief engineer."),
                           QStringLiteral("cmbRole"), FormProblem::Fix::Keep, false};
    return newPasswordProblem(user.password, user.repeated);
}

std::optional<FormProblem> newPasswordProblem(const QString& password, const QString& repeated) {
    if (const std::optional<QString> problem = passwordProblem(password))
        return FormProblem{*problem, QStringLiteral("edtPassword"), FormProblem::Fix::Clear, false};
    // The two passwords are compared only after the password itself passes, so a weak password is
    // reported at edtPassword and not as a mismatch.
    if (password != repeated)
        return FormProblem{QStringLiteral("The two passwords differ: type the new one again."),
                           QStringLiteral("edtRepeated"), FormProblem::Fix::Clear, false};
    return std::nullopt;
}

} // namespace users
