#pragma once

#include <QString>
#include <optional>

// Strict conversion of typed text to a 32-bit whole number: blanks around it are
// ignored, then an optional sign and decimal digits only. Anything else (empty text,
// "12a", "1e3", a value beyond 32 bits) gives nothing, so such text never reaches an
// integer column.
std::optional<int> wholeNumber(const QString& text);

// What the user sees when typed text that must be a whole number is not one.
QString notWholeNumberMessage(const QString& text);
