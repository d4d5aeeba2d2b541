#pragma once

// Creates the folders restored files go into. Below the target folder no link is followed:
// a link already standing there could otherwise lead the restore outside it.

#include "FolderIndex.h"

#include <filesystem>
#include <string>

namespace quorvel::backup {

class RestoreFolders {
public:
    RestoreFolders(std::filesystem::path targetFolder, FolderIndex& names)
        : targetFolder_(std::move(targetFolder)), names_(names) {}

    // Makes sure `folder` exists. When it lies below the target folder, every part below that
    // is checked with lstat before it is used or created, and a link or a file there is
    // refused. Answers false with the reason when the folder cannot be had.
    bool create(const std::filesystem::path& folder, std::string& reason);

private:
    bool enter(const std::filesystem::path& parent, const std::filesystem::path& part,
               std::string& reason);

    std::filesystem::path targetFolder_;
    FolderIndex& names_;
    bool targetFolderMade_ = false;
};

} // namespace quorvel::backup
