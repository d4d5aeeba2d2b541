#pragma once

#include "data/Result.h"
#include "data/Status.h"
#include "users/Roles.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The users of a register (Brukere) and their changes, each journaled as an event in the same
// transaction: the event names the user and the role, never the password or its hash. These
// functions do not ask who may make the change; the signed-in session does.
namespace users {

inline constexpr int kMaximumNameLength = 50;

struct User {
    qint64 id = 0;
    QString name;
    Role role = Role::Viewer;
};

// Every user by name. A users table that cannot be read, or that holds a row no program
// wrote (an unknown role, a password that is no hash, no chief engineer at all), is a
// failure with a message that says so: sign-in is refused, never skipped.
Result<QList<User>> readUsers(const QSqlDatabase& db);

// Why `name` cannot be given to a user among `existing` (its own row `keep` aside), or
// nothing. Names are stored as typed; "taken" compares without regard to letter case.
std::optional<QString> nameProblem(const QString& name, const QList<User>& existing,
                                   qint64 keep = 0);

// The first user must be a chief engineer.
Status addUser(const QSqlDatabase& db, const QString& name, Role role, const QString& password);
// The last chief engineer is neither removed nor made another role. Journal rows keep the
// name of a removed user.
Status removeUser(const QSqlDatabase& db, const QString& name);
Status changeRole(const QSqlDatabase& db, const QString& name, Role role);
// Sets a new password; `event` is the journal's word for it ("password changed",
// "password reset").
Status setPassword(const QSqlDatabase& db, const QString& name, const QString& password,
                   const QString& event);

// The user `name` when `password` is theirs. Always spends one hash's time, also for a name
// that is not there, so that the answer's time does not tell which names exist.
Result<std::optional<User>> checkPassword(const QSqlDatabase& db, const QString& name,
                                          const QString& password);

} // namespace users
