/*
 * Converts names between UTF-8 and code page 1252 without any system conversion. Bytes 0x80..0x9F
 * go through a lookup table; every other byte has the same value as its Unicode code point. toAnsi
 * decodes UTF-8 and maps each character back to one byte, fromAnsi encodes each byte as UTF-8, and
 * ansiLower changes case within the code page.
 */
#include "AnsiNames.h"

#include <array>
#include <cstdint>

namespace quorvel::backup {

namespace {

// Unicode code points of the bytes 0x80..0x9F; the five unassigned bytes map to themselves
// as C1 controls, as the system conversion of the other platform does.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ansiToUnicode(unsigned char c) {
    // Outside 0x80..0x9F, the byte value is used directly as the code point.
    return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : char32_t(c);
}

int unicodeToAnsi(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    // This is a linear search. A code found at index i is byte 0x80 + i; for example, index 1
    // gives 0x81. A result of -1 means the code page has no such character.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code)
            return int(0x80 + i);
    return -1;
}

// Three bytes are enough, because every code passed here comes from ansiToUnicode, whose values
// all stay below 0x10000.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when it is not valid UTF-8.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Leads 0x80..0xC1 are continuation bytes or overlong two-byte starts, so they give 0. A lead
    // above 0xF4 would start a code above U+10FFFF.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size())
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. Example: C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    return length;
}

} // namespace

std::string toAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code = 0;
        // ASCII bytes skip decoding. With length 0 they share the branch below with invalid bytes,
        // and both are copied unchanged.
        const std::size_t length = c < 0x80 ? 0 : decodeUtf8(utf8, i, code);
        if (length == 0) {
            out += char(c);
            ++i;
            continue;
        }
        const int ansi = unicodeToAnsi(code);
        // A character with no byte in the code page, which includes every four-byte sequence,
        // becomes '?'.
        out += ansi < 0 ? '?' : char(ansi);
        i += length;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length =
            static_cast<unsigned char>(text[i]) < 0x80 ? 1 : decodeUtf8(text, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string fromAnsi(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi)
        appendUtf8(out, ansiToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string ansiLower(std::string_view ansi) {
    std::string out(ansi);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes not covered by these cases, such as 0xDF, keep their value.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = char(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = char(c + 0x10);
        else if (c == 0x9F)
            ch = char(0xFF);
    }
    return out;
}

} // namespace quorvel::backup
