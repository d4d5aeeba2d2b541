#pragma once

#include <QByteArray>

namespace office {

// Appends a value in COPY's text format: \N for NULL (a null QByteArray), the separators
// escaped.
void appendCopyValue(QByteArray& line, const QByteArray& value);

} // namespace office
