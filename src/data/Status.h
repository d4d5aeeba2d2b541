#pragma once

#include <QString>

// The outcome of a data operation: data access never shows a message, it hands the
// reason to the window, which decides what the user sees.
class Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString message) { return Status(std::move(message), false); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString& message() const { return m_message; }

private:
    Status() = default;
    Status(QString message, bool ok) : m_message(std::move(message)), m_ok(ok) {}

    QString m_message;
    bool m_ok = true;
};
