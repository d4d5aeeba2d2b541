#pragma once

#include "data/Status.h"

#include <QtGlobal>
#include <optional>
#include <type_traits>
#include <utility>

class QVariant;

// Values that read as yes or no themselves: a Result of one has no test of its own, so
// that `if (count)` cannot mean "the read worked" where the count was meant; such a
// caller says ok() or reads the value.
template <class T>
inline constexpr bool kReadsAsYesNo = std::is_arithmetic_v<T> || std::is_same_v<T, QVariant>;

// A value, or the reason there is none. Reads of a row that may be gone return
// Result<std::optional<Row>>, so a failed query is never taken for a deleted row.

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_status(std::move(failure)) { Q_ASSERT(!m_status.ok()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const requires(!kReadsAsYesNo<T>) { return ok(); }
    // The failure, or success when there is a value.
    const Status& status() const { return m_status; }
    const QString& message() const { return m_status.message(); }

    const T& value() const { return *m_value; }
    // The value, or `fallback` after a failure: for checks whose failure a later step reports.
    T valueOr(T fallback) const { return m_value ? *m_value : fallback; }
    T& value() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

private:
    std::optional<T> m_value;
    Status m_status = Status::success();
};
