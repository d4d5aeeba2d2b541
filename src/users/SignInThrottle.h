#pragma once

#include <chrono>
#include <functional>

// Slows down guessing: the first four wrong passwords in a row are answered at once, the
// fifth after a second, and each further one after twice the wait before it, up to a minute.
// The caller waits (a timer, never a frozen window); a try made before the wait is over is
// not checked at all.
namespace users {

// The wait before answering the `failures`-th wrong password in a row (counted from 1).
std::chrono::milliseconds delayAfterFailures(int failures);

class SignInThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit SignInThrottle(Clock clock = std::chrono::steady_clock::now);

    // How long until the next try is taken; zero when it is taken now.
    std::chrono::milliseconds waitLeft() const;
    // Counts a wrong password; answers the wait before it is answered.
    std::chrono::milliseconds failed();
    void succeeded();

private:
    Clock m_clock;
    int m_failures = 0;
    std::chrono::steady_clock::time_point m_notBefore;
};

} // namespace users
