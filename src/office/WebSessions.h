#pragma once

#include "office/OfficeUsers.h"

#include <chrono>

// Signing in to the fleet pages. A session is a random token in a cookie; the office keeps
// only its hash, with the session's CSRF token that every form must carry back. Wrong
// passwords in a row make the name wait longer before the next try is checked at all; the
// wait is answered, never slept, so no worker is held up by it.
namespace office {

struct WebSession {
    OfficeUser user;
    QString csrf;
};

struct SignIn {
    enum class Outcome { SignedIn, Wrong, Wait } outcome = Outcome::Wrong;
    QByteArray token;             // SignedIn: the session's token, for the cookie alone
    std::chrono::seconds wait{0}; // Wait: until the next try is checked
};

inline constexpr std::chrono::hours kSessionLifetime{12};

Result<SignIn> signIn(pg::Connection& db, const QString& name, const QString& password);
// The session of a cookie's token; nothing when it is unknown or expired.
Result<std::optional<WebSession>> sessionOf(pg::Connection& db, const QByteArray& token);
Status signOut(pg::Connection& db, const QByteArray& token);

} // namespace office
