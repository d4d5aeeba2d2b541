#pragma once

// Where a stored name is restored to, and the names of volume files. Stored names come from
// the archive and are not trusted: no name may lead a restore outside its target folder.

#include "FolderIndex.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::backup {

// The file part of a stored name: what follows the last '\' or '/'.
std::string storedFilePart(std::string_view stored);

// Why a stored name can never be restored, whatever the target: a zero byte, a ".." part or
// no file part. Empty when the name is fine.
std::string unsafeNameReason(std::string_view stored);

// The file a stored name (already converted to this system's text) restores to; nullopt with
// the reason when the name is unsafe or names no file. With a target folder the result stays
// inside it: only the file part, or with fullPath the stored path without its drive, root or
// computer name below the folder. Without a target folder the stored full name itself, which
// must not name a drive or another computer. Existing folders and files are found by their
// real names, ignoring case.
std::optional<std::filesystem::path> restoreTarget(std::string_view stored,
                                                   const std::filesystem::path& targetFolder,
                                                   bool fullPath, FolderIndex& names,
                                                   std::string& reason);

// Whether `target` names the archive or one of its volumes (the archive's name with any three
// digits as extension, beside it), ignoring case. A restore replaces names and never writes
// into an existing file, so the names are what needs guarding.
bool isArchiveVolume(const std::filesystem::path& archive, const std::filesystem::path& target);

// The last three digits of a volume number, with leading zeros.
std::string volumeDigits(int volume);

// The name of volume `volume` (2 or more) next to `current`: its extension replaced by a dot
// and the last three digits of the number.
std::filesystem::path volumeFileName(const std::filesystem::path& current, int volume);

} // namespace quorvel::backup
