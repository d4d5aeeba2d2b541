/*
 * Finds one top-level member of a JSON object by scanning its raw bytes with Scanner. Scanner only
 * skips whitespace, strings and nested brackets and never builds values. memberText walks the
 * members in order and returns the exact text of the first value whose name matches.
 */
#include "sync/JsonMember.h"

namespace quorvel::sync {

namespace {

class Scanner {
public:
    explicit Scanner(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text.at(m_at); }
    qsizetype at() const { return m_at; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }
    bool take(char c) {
        skipSpace();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    // From an opening quote past the closing one.
    void skipString() {
        // A backslash skips the character after it, so an escaped quote does not end the string.
        for (++m_at; !atEnd() && peek() != '"'; ++m_at) {
            if (peek() == '\\')
                ++m_at;
        }
        ++m_at;
    }
    // Nested values are skipped by counting brackets. A bare number or literal ends at a comma, at
    // whitespace or at the enclosing object's closing bracket, which is left unread. Example: in
    // [1, 2]} the scan stops just after the ], giving [1, 2].
    void skipValue() {
        skipSpace();
        if (peek() == '"')
            return skipString();
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    return; // the end of the object around a number or literal
                --depth;
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r'))
                return;
            ++m_at;
            if (depth == 0 && (c == '}' || c == ']'))
                return;
        }
    }
    QByteArrayView slice(qsizetype from) const { return m_text.sliced(from, m_at - from); }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace

QByteArray memberText(QByteArrayView object, QByteArrayView key) {
    Scanner scan(object);
    if (!scan.take('{'))
        return {};
    while (!scan.atEnd()) {
        scan.skipSpace();
        if (scan.peek() != '"')
            return {};
        const qsizetype nameStart = scan.at() + 1;
        scan.skipString();
        // Names are compared as the raw bytes between the quotes, with escapes left undecoded. The
        // chop drops the closing quote, so "ab" gives ab.
        const QByteArrayView name = scan.slice(nameStart).chopped(1);
        if (!scan.take(':'))
            return {};
        scan.skipSpace();
        const qsizetype valueStart = scan.at();
        scan.skipValue();
        if (name == key)
            return scan.slice(valueStart).toByteArray();
        // A member not followed by a comma ends the search, so after the last member a key that
        // was not found gives the null result.
        if (!scan.take(','))
            return {};
    }
    return {};
}

} // namespace quorvel::sync
