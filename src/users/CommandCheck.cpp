/*
 * Reads the whole users table on every call and matches the name without regard to case.
 */
#include "users/CommandCheck.h"

#include "users/UserStore.h"

namespace users {

Status commandAllowed(const QSqlDatabase& db, const QString& userName, CommandGroup group) {
    const Result<QList<User>> read = readUsers(db);
    if (!read)
        return read.status();
    // An empty users table allows everything; a name that matches no user is refused with the
    // group's refusal text.
    if (read->isEmpty())
        return Status::success();
    for (const User& user : *read) {
        if (user.name.compare(userName, Qt::CaseInsensitive) == 0)
            return mayUse(user.role, group) ? Status::success()
                                            : Status::failure(refusalText(group));
    }
    return Status::failure(refusalText(group));
}

} // namespace users
