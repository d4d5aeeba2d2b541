#pragma once

// Names in the archive are 8-bit text of the Windows ANSI code page (1252); names on this
// system are UTF-8. Both directions keep every name readable by the other side.

#include <string>
#include <string_view>

namespace quorvel::backup {

// UTF-8 to code page 1252; characters the code page lacks become '?', bytes that are not
// valid UTF-8 are taken as code page 1252 characters already.
std::string toAnsi(std::string_view utf8);
bool isValidUtf8(std::string_view text);
std::string fromAnsi(std::string_view ansi);
// Lower case as the code page defines it (A-Z, the accented capitals, and the few letters
// at 0x8A..0x9F).
std::string ansiLower(std::string_view ansi);

} // namespace quorvel::backup
