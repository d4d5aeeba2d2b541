#pragma once

#include "data/FormProblem.h"
#include "users/UserStore.h"

#include <optional>

// The checks of the users windows, without widgets: the first thing wrong with what was
// typed, and the field (by objectName) that gets the focus. The store checks again in its
// transaction; these give the message at the field before anything is written.
namespace users {

struct NewUser {
    QString name;
    Role role = Role::Viewer;
    QString password;
    QString repeated;
};

// A new user among `existing`: the name, the role (the first user is a chief engineer),
// then the password typed twice.
std::optional<FormProblem> newUserProblem(const NewUser& user, const QList<User>& existing);

// A new password typed twice.
std::optional<FormProblem> newPasswordProblem(const QString& password, const QString& repeated);

} // namespace users
