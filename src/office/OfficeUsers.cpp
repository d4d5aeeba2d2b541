/*
 * Manages the office's users. It parses role names and adds a user, with a hashed password and the
 * vessels a viewer may see, inside one pg::inTransaction call. It also builds the SQL condition
 * that limits vessel ids to those a user may see.
 */
#include "office/OfficeUsers.h"

#include "users/Passwords.h"

namespace office {

// The match is exact and case-sensitive: "Viewer" gives nullopt.
std::optional<OfficeRole> roleNamed(const QString& text) {
    if (text == QLatin1String("superintendent"))
        return OfficeRole::Superintendent;
    if (text == QLatin1String("viewer"))
        return OfficeRole::Viewer;
    return std::nullopt;
}

Status addOfficeUser(pg::Connection& db, const QString& name, OfficeRole role,
                     const QString& password, const QStringList& vessels) {
    // Name, password and role checks all come before hashing, so bad input never pays for a hash.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Status::failure(QStringLiteral("A user needs a name."));
    if (const std::optional<QString> problem = users::passwordProblem(password))
        return Status::failure(*problem);
    if (role == OfficeRole::Superintendent && !vessels.isEmpty())
        return Status::failure(
            QStringLiteral("A superintendent sees every vessel; name vessels for a viewer."));
    const Result<QString> hash = users::hashPassword(password);
    if (!hash)
        return hash.status();
    return pg::inTransaction(db, [&]() -> Status {
        Result<pg::Rows> added = db.query(
            "INSERT INTO quorvel.office_user (name, role, password_hash) VALUES ($1, $2, $3)"
            " ON CONFLICT (name) DO NOTHING RETURNING id",
            {trimmed.toUtf8(), role == OfficeRole::Superintendent ? "superintendent" : "viewer",
             hash->toUtf8()});
        if (!added)
            return added.status();
        // ON CONFLICT DO NOTHING returns no row when the name is taken, so a count of 0 means a
        // duplicate rather than an error.
        if (added->count() == 0)
            return Status::failure(
                QStringLiteral("A user named \"%1\" exists already.").arg(trimmed));
        const QByteArray id = added->bytes(0, 0);
        QStringList named;
        // Names are trimmed before duplicates are removed, so "A" and " A " link the vessel once.
        for (const QString& vessel : vessels)
            named << vessel.trimmed();
        named.removeDuplicates();
        for (const QString& vessel : named) {
            Result<pg::Rows> linked = db.query(
                "INSERT INTO quorvel.office_user_vessel (user_id, vessel_id)"
                " SELECT $1, id FROM quorvel.vessel WHERE name = $2 ON CONFLICT DO NOTHING",
                {id, vessel.toUtf8()});
            if (!linked)
                return linked.status();
            // INSERT … SELECT writes nothing when no vessel has that name. The lambda then returns
            // a failure, ending the transaction's work at the first unknown name.
            if (linked->affected() == 0)
                return Status::failure(
                    QStringLiteral("The office has no vessel named \"%1\".").arg(vessel));
        }
        return Status::success();
    });
}

// A superintendent gets the condition "true", which keeps every row. A viewer gets `column` IN the
// vessels linked to the user, with the user id bound as a parameter.
QByteArray seenVessels(SqlText& sql, const OfficeUser& user, const QByteArray& column) {
    if (user.role == OfficeRole::Superintendent)
        return "true";
    return column + " IN (SELECT vessel_id FROM quorvel.office_user_vessel WHERE user_id = " +
           sql.bind(qint64(user.id)) + ')';
}

} // namespace office
