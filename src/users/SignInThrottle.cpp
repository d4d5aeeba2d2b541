/*
 * Counts wrong passwords in a row and turns the count into a time before which the next try is not
 * taken. The clock is passed in, so the waits follow whatever time it reports.
 */
#include "users/SignInThrottle.h"

#include <algorithm>

namespace users {

namespace {

constexpr int kFreeFailures = 4;
constexpr std::chrono::milliseconds kFirstDelay{1000};
constexpr std::chrono::milliseconds kLongestDelay{60000};

} // namespace

std::chrono::milliseconds delayAfterFailures(int failures) {
    if (failures <= kFreeFailures)
        return std::chrono::milliseconds(0);
    // Doubling stops at the longest wait, long before the shift could overflow.
    const int doublings = std::min(failures - kFreeFailures - 1, 16);
    // For failures 5, 6 and 7 the doublings are 0, 1 and 2, giving waits of 1 s, 2 s and 4 s. From
    // the 11th failure on, 1000 × 64 passes 60000, so the wait stays at one minute.
    return std::min<std::chrono::milliseconds>(kFirstDelay * (1 << doublings), kLongestDelay);
}

SignInThrottle::SignInThrottle(Clock clock) : m_clock(std::move(clock)), m_notBefore(m_clock()) {}

std::chrono::milliseconds SignInThrottle::waitLeft() const {
    const auto left = m_notBefore - m_clock();
    // Rounded up so that 0.2 ms left still reads as 1 ms, not zero. Clamped so that a deadline
    // already passed gives zero.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::ceil<std::chrono::milliseconds>(left));
}

std::chrono::milliseconds SignInThrottle::failed() {
    const std::chrono::milliseconds delay = delayAfterFailures(++m_failures);
    m_notBefore = m_clock() + delay;
    return delay;
}

void SignInThrottle::succeeded() {
    m_failures = 0;
    m_notBefore = m_clock();
}

} // namespace users
