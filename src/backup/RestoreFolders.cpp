/*
 * Creates the folders restored files go into, walking below the target folder one part at a time
 * so that a link already standing there is refused, not followed. Folders outside the target are
 * made in one step with create_directories. Each folder that enter creates is recorded in the
 * shared FolderIndex, so later name lookups in its parent see it. The target folder itself is
 * created at most once per object, tracked by targetFolderMade_.
 */
#include "RestoreFolders.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

// create_directories' error is not trusted alone: the folder counts as made whenever it is a
// directory afterwards.
bool createFolders(const fs::path& folder, std::string& reason) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (fs::is_directory(folder, error))
        return true;
    reason = "cannot create the folder " + folder.string() +
             (error ? ": " + error.message() : std::string());
    return false;
}

} // namespace

// One step below a checked folder: a folder that is really there, or a new one.
bool RestoreFolders::enter(const fs::path& parent, const fs::path& part, std::string& reason) {
    const fs::path path = parent / part;
    struct stat info {};
    // lstat rather than stat, so a link is reported as a link and not as what it points to.
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        reason =
            path.string() + (S_ISLNK(info.st_mode) ? " is a link, which a restore does not follow"
                                                   : " is not a folder");
        return false;
    }
    // mkdir runs only after lstat found nothing there; any other lstat error, or a failed mkdir,
    // becomes the reason.
    if (errno == ENOENT && ::mkdir(path.c_str(), 0777) == 0) {
        names_.added(parent, part.string());
        return true;
    }
    reason = "cannot create the folder " + path.string() + ": " + std::strerror(errno);
    return false;
}

bool RestoreFolders::create(const fs::path& folder, std::string& reason) {
    const fs::path below = folder.lexically_relative(targetFolder_);
    // Inside means a relative path exists that does not climb out: for target /r and folder /r/a/b
    // it is a/b, for /x it starts with "..".
    const bool inside = !targetFolder_.empty() && !below.empty() && *below.begin() != "..";
    if (!inside)
        return folder.empty() || createFolders(folder, reason);
    if (!targetFolderMade_ && !createFolders(targetFolder_, reason))
        return false;
    targetFolderMade_ = true;
    fs::path current = targetFolder_;
    for (const auto& part : below) {
        // For a folder equal to the target, below is just ".", so there is nothing to enter.
        if (part == ".")
            continue;
        if (!enter(current, part, reason))
            return false;
        current /= part;
    }
    return true;
}

} // namespace quorvel::backup
