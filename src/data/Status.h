#pragma once

#include <QString>

// The outcome of a data operation: data access never shows a message, it hands the
// reason to the window, which decides what the user sees.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString message) { return Status(std::move(message), false); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString& message() const { return m_message; }
    // Marks a failure that the caller deliberately lets pass, so that every dropped
    // Status is visible where it happens.
    void swallow() const {}

private:
    Status() = default;
    Status(QString message, bool ok) : m_message(std::move(message)), m_ok(ok) {}

    QString m_message;
    bool m_ok = true;
};
