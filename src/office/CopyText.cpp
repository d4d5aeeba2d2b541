/*
 * Writes one value in COPY text format. A null array becomes \N; backslash, tab, newline and
 * carriage return become two-character escapes; every other byte is copied as it is.
 */
#include "office/CopyText.h"

namespace office {

void appendCopyValue(QByteArray& line, const QByteArray& value) {
    if (value.isNull()) {
        line += "\\N";
        return;
    }
    for (const char c : value) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

} // namespace office
