/*
 * Reads and changes the Brukere table. Most changes go through withUsers, which opens one
 * transaction, rereads and validates every row, then runs the change's checks, write and journal
 * event inside it. setPassword finds its row by a query of its own, and checkPassword reads the
 * table outside any transaction. Names are matched by case-folded comparison, except in
 * setPassword's SQL lookup.
 */
#include "users/UserStore.h"

#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "users/Passwords.h"

#include <QList>
#include <QSqlQuery>
#include <algorithm>

namespace users {

namespace {

// Wraps a cause into the one message used for every unreadable or invalid users table, e.g. "(it
// has no chief engineer)".
QString damaged(const QString& why) {
    return QStringLiteral("The users table of this register is damaged (%1): nobody can sign "
                          "in until it is mended.")
        .arg(why);
}

const User* findUser(const QList<User>& users, const QString& name) {
    // Both sides are case-folded, so "KARI" finds the stored "Kari". The pointer returned points
    // into `users` and is valid only while that list lives.
    const QString folded = foldCase(name);
    const auto found = std::find_if(users.begin(), users.end(), [&](const User& user) {
        return foldCase(user.name) == folded;
    });
    return found == users.end() ? nullptr : &*found;
}

// The user `name` among `users`, or the reason there is none.
Result<User> existingUser(const QList<User>& users, const QString& name) {
    if (const User* user = findUser(users, name))
        return *user;
    return Status::failure(QStringLiteral("There is no user \"%1\".").arg(name));
}

// Feeds the last-chief rule: a removal or role change is refused when the user is a chief engineer
// and this count is 1.
qsizetype chiefEngineers(const QList<User>& users) {
    return std::count_if(users.begin(), users.end(),
                         [](const User& user) { return user.role == Role::ChiefEngineer; });
}

// Runs `change` in one transaction with the users as they stand at its start.
Status withUsers(const QSqlDatabase& db,
                 const std::function<Status(const QList<User>& users)>& change) {
    // The read happens inside the transaction, so the change checks the rows it will write over. A
    // failed read returns its status without running `change`.
    return sql::inTransaction(db, [&] {
        const Result<QList<User>> users = readUsers(db);
        if (!users)
            return users.status();
        return change(*users);
    });
}

} // namespace

Result<QList<User>> readUsers(const QSqlDatabase& db) {
    QList<User> users;
    QSqlQuery query(db);
    if (Status status = sql::exec(query, QStringLiteral("SELECT ID, Navn, Rolle, PassordHash"
                                                        " FROM Brukere ORDER BY Navn"));
        !status)
        return Status::failure(damaged(status.message()));
    while (query.next()) {
        // The role starts as Viewer and is replaced at the end only after the stored name has been
        // validated.
        User user{query.value(0).toLongLong(), query.value(1).toString(), Role::Viewer};
        const std::optional<Role> role = roleFromName(query.value(2).toString());
        if (!role)
            return Status::failure(
                damaged(QStringLiteral("the user \"%1\" has an unknown role").arg(user.name)));
        // Only the form of the stored value is checked here, not which password it belongs to.
        if (!isPasswordHash(query.value(3).toString()))
            return Status::failure(damaged(
                QStringLiteral("the password of \"%1\" is not kept as a hash").arg(user.name)));
        user.role = *role;
        users << user;
    }
    // An empty table is valid, because there are no users until the first is added. A non-empty
    // table with no chief engineer is damaged.
    if (!users.isEmpty() && chiefEngineers(users) == 0)
        return Status::failure(damaged(QStringLiteral("it has no chief engineer")));
    return users;
}

std::optional<QString> nameProblem(const QString& name, const QList<User>& existing, qint64 keep) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("A user name cannot be empty.");
    // Length is counted in code points, so 50 characters outside the Basic Multilingual Plane pass
    // even though the QString holds 100 UTF-16 units.
    if (name.toUcs4().size() > kMaximumNameLength)
        return QStringLiteral("A user name has at most %1 characters.").arg(kMaximumNameLength);
    const User* same = findUser(existing, name);
    // A match on the row `keep` is not a clash, which lets a user keep their own name. The message
    // quotes the stored spelling.
    if (same && same->id != keep)
        return QStringLiteral("The user name \"%1\" is already taken.").arg(same->name);
    return std::nullopt;
}

Status addUser(const QSqlDatabase& db, const QString& name, Role role, const QString& password) {
    // The password is checked before the transaction opens. The name and role are checked inside
    // it, against rows read there.
    if (const std::optional<QString> problem = passwordProblem(password))
        return Status::failure(*problem);
    return withUsers(db, [&](const QList<User>& users) {
        if (const std::optional<QString> problem = nameProblem(name, users))
            return Status::failure(*problem);
        if (users.isEmpty() && role != Role::ChiefEngineer)
            return Status::failure(QStringLiteral("The first user is always a chief engineer."));
        const Result<QString> hash = hashPassword(password);
        if (!hash)
            return hash.status();
        // The name is stored as typed. Only the uniqueness check folds case.
        if (Status status = sql::run(db,
                                     QStringLiteral("INSERT INTO Brukere (Navn, Rolle,"
                                                    " PassordHash) VALUES (?, ?, ?)"),
                                     {name, roleName(role), *hash});
            !status)
            return status;
        return journal::event(db, QStringLiteral("user added"), name,
                              {{QStringLiteral("role"), roleName(role)}});
    });
}

Status removeUser(const QSqlDatabase& db, const QString& name) {
    return withUsers(db, [&](const QList<User>& users) {
        const Result<User> user = existingUser(users, name);
        if (!user)
            return user.status();
        if (user->role == Role::ChiefEngineer && chiefEngineers(users) == 1)
            return Status::failure(QStringLiteral("The last chief engineer cannot be removed."));
        if (Status status =
                sql::run(db, QStringLiteral("DELETE FROM Brukere WHERE ID = ?"), {user->id});
            !status)
            return status;
        return journal::event(db, QStringLiteral("user removed"), user->name);
    });
}

Status changeRole(const QSqlDatabase& db, const QString& name, Role role) {
    return withUsers(db, [&](const QList<User>& users) {
        const Result<User> user = existingUser(users, name);
        if (!user)
            return user.status();
        // An unchanged role succeeds with no write and no journal event.
        if (user->role == role)
            return Status::success();
        // The last-chief rule applies only when the user leaves the chief engineer role.
        if (user->role == Role::ChiefEngineer && chiefEngineers(users) == 1)
            return Status::failure(
                QStringLiteral("The last chief engineer cannot be given another role."));
        if (Status status =
                sql::run(db, QStringLiteral("UPDATE Brukere SET Rolle = ? WHERE ID = ?"),
                         {roleName(role), user->id});
            !status)
            return status;
        return journal::event(db, QStringLiteral("role changed"), user->name,
                              {{QStringLiteral("from"), roleName(user->role)},
                               {QStringLiteral("to"), roleName(role)}});
    });
}

Status setPassword(const QSqlDatabase& db, const QString& name, const QString& password,
                   const QString& event) {
    if (const std::optional<QString> problem = passwordProblem(password))
        return Status::failure(*problem);
    // The hash is made before the transaction opens.
    const Result<QString> hash = hashPassword(password);
    if (!hash)
        return hash.status();
    // Found by its own row, not through the whole table: a new password mends a user whose
    // stored hash was damaged.
    return sql::inTransaction(db, [&] {
        QSqlQuery user(db);
        // This lookup uses the SQL equality on Navn, not foldCase, so the name must match as the
        // database compares it.
        if (Status status = sql::exec(user,
                                      QStringLiteral("SELECT ID, Navn FROM Brukere WHERE"
                                                     " Navn = ?"),
                                      {name});
            !status)
            return Status::failure(damaged(status.message()));
        if (!user.next())
            return Status::failure(QStringLiteral("There is no user \"%1\".").arg(name));
        const qint64 id = user.value(0).toLongLong();
        const QString stored = user.value(1).toString();
        // The select is finished before the update runs on the same connection.
        user.finish();
        if (Status status = sql::run(
                db, QStringLiteral("UPDATE Brukere SET PassordHash = ? WHERE ID = ?"), {*hash, id});
            !status)
            return status;
        // The journal names the user by the stored spelling, not the typed one.
        return journal::event(db, event, stored);
    });
}

Result<std::optional<User>> checkPassword(const QSqlDatabase& db, const QString& name,
                                          const QString& password) {
    // Reading the whole table means a damaged table fails the sign-in instead of letting it
    // through.
    const Result<QList<User>> users = readUsers(db);
    if (!users)
        return users.status();
    const User* user = findUser(*users, name);
    if (!user) {
        // Spent as for a user that exists; the hash itself is thrown away.
        hashPassword(password).status().swallow();
        return std::optional<User>();
    }
    // The hash is read separately because User carries none. A missing row or a null value is
    // reported as damaged.
    const Result<QVariant> stored =
        sql::scalar(db, QStringLiteral("SELECT PassordHash FROM Brukere WHERE ID = ?"), {user->id});
    if (!stored.ok() || !stored->isValid())
        return Status::failure(damaged(QStringLiteral("it cannot be read")));
    // A wrong password gives the same empty optional as an unknown name, so the result does not
    // tell which case it was.
    if (!passwordMatches(password, stored->toString()))
        return std::optional<User>();
    return std::optional<User>(*user);
}

} // namespace users
