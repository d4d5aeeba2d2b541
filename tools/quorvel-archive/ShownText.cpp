/*
 * Escapes control bytes so archive text can be printed to a terminal. shownText copies the text
 * byte by byte and uses appendEscape to write C0 bytes, DEL and UTF-8 C1 pairs as \xNN, keeping
 * every other byte.
 */
#include "ShownText.h"

#include <cstdio>

namespace quorvel::archive_tool {

namespace {

void appendEscape(std::string& out, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", code);
    out += escape;
}

} // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // At the last byte next is 0, so a trailing 0xC2 falls to the copy branch and is kept as
        // it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (c < 0x20 || c == 0x7f) {
            appendEscape(out, c);
        } else if (c == 0xc2 && next >= 0x80 && next < 0xa0) {
            appendEscape(out, next); // U+0080..U+009F, the 8-bit controls
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

} // namespace quorvel::archive_tool
