#pragma once

// Where a stored name is restored to, and the names of volume files. Stored names come from
// the archive and are not trusted: no name may lead a restore outside its target folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::backup {

// The file part of a stored name: what follows the last '\' or '/'.
std::string storedFilePart(std::string_view stored);

// The file a stored name (already converted to this system's text) restores to; nullopt when
// the name is unsafe or names no file. With a target folder the result stays inside it: only
// the file part, or with fullPath the stored path without its drive below the folder. Without
// a target folder the stored full name itself, which must not climb with "..". Existing
// folders and files are found by their real names, ignoring case.
std::optional<std::filesystem::path>
restoreTarget(std::string_view stored, const std::filesystem::path& targetFolder, bool fullPath);

// The last three digits of a volume number, with leading zeros.
std::string volumeDigits(int volume);

// The name of volume `volume` (2 or more) next to `current`: its extension replaced by a dot
// and the last three digits of the number.
std::filesystem::path volumeFileName(const std::filesystem::path& current, int volume);

} // namespace quorvel::backup
