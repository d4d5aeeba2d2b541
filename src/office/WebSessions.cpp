/*
 * Signs office users in and out, and finds the session that a token belongs to. signIn first
 * refuses a name that is still throttled, then checks the password and counts each failure with a
 * growing delay. On success it clears the failures, sweeps expired sessions and stores the new
 * session under its token's hash, together with a CSRF value. sessionOf and signOut also find
 * sessions by that hash, so the table holds only the hash of each token.
 */
#include "office/WebSessions.h"

#include "office/VesselToken.h"
#include "users/Passwords.h"
#include "users/SignInThrottle.h"

namespace office {

namespace {

QByteArray hashParam(const QByteArray& token) {
    return "\\x" + tokenHash(token).toHex();
}

// A name that is no user is checked against this, so that it costs as long as a real one.
const QString& decoyHash() {
    // Made once, on the first call, by hashing a random token as the password; if hashing fails,
    // the decoy is an empty string.
    static const QString hash =
        users::hashPassword(QString::fromLatin1(newVesselToken())).valueOr(QString());
    return hash;
}

// Sets *passwordHash only when the user exists; a stored role that roleNamed does not know falls
// back to Viewer.
Result<std::optional<OfficeUser>> userNamed(pg::Connection& db, const QString& name,
                                            QString* passwordHash) {
    Result<pg::Rows> rows =
        db.query("SELECT id, name, role, password_hash FROM quorvel.office_user WHERE name = $1",
                 {name.toUtf8()});
    if (!rows)
        return rows.status();
    if (rows->count() == 0)
        return std::optional<OfficeUser>();
    *passwordHash = rows->text(0, 3);
    return std::optional<OfficeUser>(
        OfficeUser{int(rows->integer(0, 0)), rows->text(0, 1),
                   roleNamed(rows->text(0, 2)).value_or(OfficeRole::Viewer)});
}

// Counts the failure and sets the wait in one transaction, so the delay follows the count it was
// computed from; a name's first failure inserts a row with a count of 1.
Status countWrongPassword(pg::Connection& db, const QString& name) {
    return pg::inTransaction(db, [&]() -> Status {
        Result<pg::Rows> counted =
            db.query("INSERT INTO quorvel.sign_in_failure (name, failures, not_before)"
                     " VALUES ($1, 1, now()) ON CONFLICT (name) DO UPDATE"
                     " SET failures = sign_in_failure.failures + 1 RETURNING failures",
                     {name.toUtf8()});
        if (!counted)
            return counted.status();
        const std::chrono::milliseconds delay =
            users::delayAfterFailures(int(counted->integer(0, 0)));
        // The delay goes in as a number of milliseconds, multiplied onto a one-millisecond
        // interval.
        return db.run("UPDATE quorvel.sign_in_failure SET not_before = now() +"
                      " $2::bigint * interval '1 millisecond' WHERE name = $1",
                      {name.toUtf8(), pg::number(delay.count())});
    });
}

} // namespace

Result<SignIn> signIn(pg::Connection& db, const QString& name, const QString& password) {
    // Trimmed and cut to 200 characters; this is the key that both the throttle and the user
    // lookup use.
    const QString trimmed = name.trimmed().left(200);
    Result<pg::Rows> waiting = db.query("SELECT ceil(extract(epoch FROM not_before - now()))"
                                        " FROM quorvel.sign_in_failure"
                                        " WHERE name = $1 AND not_before > now()",
                                        {trimmed.toUtf8()});
    if (!waiting)
        return waiting.status();
    // A throttled name is refused before its password is checked; the wait is rounded up to whole
    // seconds, so 2.3 s left reads as 3.
    if (waiting->count() > 0)
        return SignIn{SignIn::Outcome::Wait, {}, std::chrono::seconds(waiting->integer(0, 0))};
    QString stored;
    Result<std::optional<OfficeUser>> user = userNamed(db, trimmed, &stored);
    if (!user)
        return user.status();
    // An unknown name is still checked, against the decoy, so the check costs about as long as for
    // a real user.
    const bool matches = users::passwordMatches(password, user->has_value() ? stored : decoyHash());
    // An unknown name and a wrong password give the same answer, and both are counted under the
    // name that was tried.
    if (!user->has_value() || !matches) {
        if (Status status = countWrongPassword(db, trimmed); !status)
            return status;
        return SignIn{SignIn::Outcome::Wrong, {}, {}};
    }
    // The session token and the CSRF value come from the same 256-bit generator as vessel tokens;
    // only the token's hash is stored, while the CSRF value is stored as it is.
    const QByteArray token = newVesselToken();
    const QByteArray csrf = newVesselToken();
    Status status = pg::inTransaction(db, [&] {
        if (Status cleared =
                db.run("DELETE FROM quorvel.sign_in_failure WHERE name = $1", {trimmed.toUtf8()});
            !cleared)
            return cleared;
        // Expired sessions go as new ones come, so the table does not grow without end.
        if (Status swept = db.run("DELETE FROM quorvel.web_session WHERE expires_at < now()");
            !swept)
            return swept;
        // The session lasts kSessionLifetime, counted in hours.
        return db.run("INSERT INTO quorvel.web_session (token_hash, user_id, csrf, expires_at)"
                      " VALUES ($1::bytea, $2, $3, now() + $4::bigint * interval '1 hour')",
                      {hashParam(token), pg::number((*user)->id), csrf,
                       pg::number(kSessionLifetime.count())});
    });
    if (!status)
        return status;
    // The raw token goes back to the caller only here.
    return SignIn{SignIn::Outcome::SignedIn, token, {}};
}

Result<std::optional<WebSession>> sessionOf(pg::Connection& db, const QByteArray& token) {
    // An empty token finds no session, without running a query.
    if (token.isEmpty())
        return std::optional<WebSession>();
    // Expired sessions are not found, even before a later signIn sweeps them away.
    Result<pg::Rows> rows =
        db.query("SELECT u.id, u.name, u.role, s.csrf FROM quorvel.web_session s"
                 " JOIN quorvel.office_user u ON u.id = s.user_id"
                 " WHERE s.token_hash = $1::bytea AND s.expires_at > now()",
                 {hashParam(token)});
    if (!rows)
        return rows.status();
    if (rows->count() == 0)
        return std::optional<WebSession>();
    return std::optional<WebSession>(
        WebSession{{int(rows->integer(0, 0)), rows->text(0, 1),
                    roleNamed(rows->text(0, 2)).value_or(OfficeRole::Viewer)},
                   rows->text(0, 3)});
}

Status signOut(pg::Connection& db, const QByteArray& token) {
    // A token that is unknown or already removed deletes nothing.
    return db.run("DELETE FROM quorvel.web_session WHERE token_hash = $1::bytea",
                  {hashParam(token)});
}

} // namespace office
