#pragma once

// Creates the folders a restored file goes into. Below the target folder no link is
// followed: a link already standing there could otherwise lead the restore outside it.

#include "FolderIndex.h"

#include <filesystem>
#include <string>

namespace quorvel::backup {

// Makes sure `folder` exists. When it lies below `targetFolder`, every part below that is
// checked with lstat before it is used or created, and a link or a file there is refused.
// Answers false with the reason when a folder cannot be created.
bool createRestoreFolders(const std::filesystem::path& targetFolder,
                          const std::filesystem::path& folder, FolderIndex& names,
                          std::string& reason);

} // namespace quorvel::backup
