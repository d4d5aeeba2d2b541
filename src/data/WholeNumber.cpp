/*
 * Parses by hand into a 64-bit value, so each character can be checked and the 32-bit range tested
 * at the end.
 */
#include "data/WholeNumber.h"

#include <limits>

std::optional<int> wholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
    }
    if (i == trimmed.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Stopping above INT_MAX + 1 keeps the 64-bit sum from overflowing yet lets -2147483648
        // through; 2147483648 without a minus sign is refused by the range check after negation.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

QString notWholeNumberMessage(const QString& text) {
    return QStringLiteral("\"%1\" is not a valid whole number.").arg(text);
}
