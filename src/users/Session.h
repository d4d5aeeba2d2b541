#pragma once

#include "data/Result.h"
#include "users/SignInThrottle.h"
#include "users/UserStore.h"

#include <chrono>
#include <optional>

class TDataForm;

namespace users {

// What a sign-in answered: success, or the refusal to show after `delay`, during which the
// next try is not taken.
struct SignInAnswer {
    Status status = Status::success();
    std::chrono::milliseconds delay{0};
};

// Who is signed in on a register. The signed-in name is the journal's UserName from then on,
// kept by the register's connection across reopening. Sign-in, a failed sign-in, sign-out,
// a switch and password changes are journaled as events.
class Session {
public:
    explicit Session(TDataForm& data, SignInThrottle::Clock clock = std::chrono::steady_clock::now);

    // Whether the register asks for a sign-in (it has users). A damaged users table is a
    // failure: the register is then not opened at all.
    Result<bool> signInNeeded();

    SignInAnswer signIn(const QString& name, const QString& password);
    // Signs in as another user; the signed-in user stays when the password is wrong.
    SignInAnswer switchTo(const QString& name, const QString& password);
    Status signOut();

    const std::optional<User>& user() const { return m_user; }
    // The signed-in user's role; none when nobody is signed in.
    std::optional<Role> role() const;
    // Whether the commands of `group` are open: by the signed-in role, or all of them on a
    // register that signInNeeded() found without users. Closed until then.
    bool mayUse(CommandGroup group) const;

    // The signed-in user's own password, after the present one.
    Status changeOwnPassword(const QString& present, const QString& password);
    // A chief engineer sets another user's password.
    Status resetPassword(const QString& name, const QString& password);

private:
    // Checks the password and journals a failure; the user when it fits.
    Result<std::optional<User>> check(const QString& name, const QString& password,
                                      SignInAnswer* answer);
    void becomes(const std::optional<User>& user);
    // Checks the password, then signs `name` in, journaled as `what`, with the user signed in
    // before when `namesBefore`.
    SignInAnswer enter(const QString& name, const QString& password, const QString& what,
                       bool namesBefore);

    TDataForm& m_data;
    SignInThrottle m_throttle;
    std::optional<User> m_user;
    bool m_withoutUsers = false;
};

} // namespace users
