#pragma once

// Text for the terminal. Names may come from an archive, and an archive may come from anyone:
// control characters in them would move the cursor, ring the bell or rewrite the screen.

#include <string>
#include <string_view>

namespace quorvel::archive_tool {

// The text with control characters (C0, DEL, and C1 written as UTF-8) as \xNN escapes.
std::string shownText(std::string_view text);

} // namespace quorvel::archive_tool
