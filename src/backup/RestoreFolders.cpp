#include "RestoreFolders.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

bool createFolders(const fs::path& folder, std::string& reason) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (fs::is_directory(folder, error))
        return true;
    reason = "cannot create the folder " + folder.string() +
             (error ? ": " + error.message() : std::string());
    return false;
}

// One step below a checked folder: a folder that is really there, or a new one.
bool enterFolder(const fs::path& parent, const fs::path& part, FolderIndex& names,
                 std::string& reason) {
    const fs::path path = parent / part;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        reason =
            path.string() + (S_ISLNK(info.st_mode) ? " is a link, which a restore does not follow"
                                                   : " is not a folder");
        return false;
    }
    if (errno == ENOENT && ::mkdir(path.c_str(), 0777) == 0) {
        names.added(parent, part.string());
        return true;
    }
    reason = "cannot create the folder " + path.string() + ": " + std::strerror(errno);
    return false;
}

} // namespace

bool createRestoreFolders(const fs::path& targetFolder, const fs::path& folder, FolderIndex& names,
                          std::string& reason) {
    const fs::path below = folder.lexically_relative(targetFolder);
    const bool inside = !targetFolder.empty() && !below.empty() && *below.begin() != "..";
    if (!inside)
        return folder.empty() || createFolders(folder, reason);
    if (!createFolders(targetFolder, reason))
        return false;
    fs::path current = targetFolder;
    for (const auto& part : below) {
        if (part == ".")
            continue;
        if (!enterFolder(current, part, names, reason))
            return false;
        current /= part;
    }
    return true;
}

} // namespace quorvel::backup
