/*
 * Handles an archive's files on disk as one unit for a backup run. reserveArchiveName first sweeps
 * leftover reserved files that no process still locks, then creates and locks a new uniquely named
 * file. The run writes the archive and its volumes under that name. commitArchive must rename them
 * onto the real name while the ReservedArchive still lives, because destroying it drops the lock
 * and lets a later sweep remove the files. volumesOnDisk answers volume requests from the files
 * beside the archive.
 */
#include "ArchiveFiles.h"

#include "ArchiveFormat.h"
#include "ArchivePaths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Always returns false, so callers can write return failWith(...). `error` may be null.
bool failWith(std::string* error, const fs::path& file, const std::string& reason) {
    if (error)
        *error = "\"" + file.string() + "\": " + reason;
    return false;
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 8;

// ".~", a stem, "-", the random part, then `extension`: only names reserveArchiveName makes.
bool isReservedName(const std::string& name, const std::string& extension) {
    // Example for "data.bak": ".~data-a1b2c3d4.bak" has 19 characters and tail is 1 + 8 + 4 = 13,
    // so the dash must sit at 19 - 13 = 6, right after ".~data".
    const std::size_t tail = 1 + kUniqueLength + extension.size();
    if (name.size() < 2 + tail || name.compare(0, 2, ".~") != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::size_t dash = name.size() - tail;
    return name[dash] == '-' &&
           std::all_of(name.begin() + long(dash) + 1, name.end() - long(extension.size()),
                       [](char c) { return c != '\0' && std::strchr(kLetters, c) != nullptr; });
}

// Whether `fd` is still the file named `path`: a sweep may have removed the name before
// the lock was taken.
bool namesSameFile(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    // lstat is used so that a symlink placed at the name never matches the opened file.
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

std::vector<fs::path> archiveFiles(const fs::path& archive) {
    std::vector<fs::path> files;
    std::error_code error;
    // A symlink at the name counts even when its target is missing. Each volume number is tried on
    // its own, so a gap does not end the search.
    if (fs::exists(fs::symlink_status(archive, error)))
        files.push_back(archive);
    for (int volume = 2; volume <= kMaxVolumes; ++volume) {
        fs::path file = volumeFileName(archive, volume);
        if (fs::exists(fs::symlink_status(file, error)))
            files.push_back(std::move(file));
    }
    return files;
}

bool removeArchiveFiles(const fs::path& archive, std::string* error) {
    bool removed = true;
    for (const fs::path& file : archiveFiles(archive)) {
        std::error_code code;
        // The `removed` test keeps the message of the first failure; later failures still leave
        // the result false.
        if (!fs::remove(file, code) && removed)
            removed = failWith(error, file, code ? code.message() : "it cannot be removed");
    }
    return removed;
}

namespace {

// Removes from `folder` the reserved files of `extension` (".bak") that no living run holds,
// with their volumes.
void removeAbandonedArchives(const fs::path& folder, const std::string& extension) {
    std::error_code error;
    // With the error_code overload, a folder that cannot be read yields no entries instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& file = entry.path();
        if (!isReservedName(file.filename().string(), extension))
            continue;
        // O_NOFOLLOW makes opening a symlink fail, so only real files are ever swept.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A live run holds its lock until its archive has its real name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesSameFile(fd, file))
            removeArchiveFiles(file, nullptr);
        ::close(fd);
    }
}

} // namespace

ReservedArchive::ReservedArchive(fs::path path, int lockedFd)
    : path_(std::move(path)), fd_(lockedFd) {}

ReservedArchive::ReservedArchive(ReservedArchive&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    // The moved-from object is left with fd -1 and an empty path, so its destructor closes
    // nothing.
    other.path_.clear();
}

ReservedArchive& ReservedArchive::operator=(ReservedArchive&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        other.path_.clear();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReservedArchive::~ReservedArchive() {
    if (fd_ >= 0)
        ::close(fd_); // and with it the lock
}

ReservedArchive reserveArchiveName(const fs::path& archive, std::string* error) {
    removeAbandonedArchives(folderOf(archive), archive.extension().string());
    std::random_device random;
    // Only EEXIST leads to another try; any other open error ends the loop with that reason.
    int reason = EEXIST;
    // O_EXCL makes the name this run's own; the mode is what a plain new file gets.
    for (int attempt = 0; attempt < 100 && reason == EEXIST; ++attempt) {
        std::string unique;
        for (std::size_t i = 0; i < kUniqueLength; ++i)
            unique += kLetters[random() % (sizeof kLetters - 1)];
        fs::path name = folderOf(archive) / (".~" + archive.stem().string() + "-" + unique +
                                             archive.extension().string());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            reason = errno;
            continue;
        }
        // A sweep between the open and the lock takes the name away; then try another.
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        // errno is saved at once, because namesSameFile and close below can overwrite it.
        const int lockError = errno;
        if (locked && namesSameFile(fd, name))
            return {std::move(name), fd};
        ::close(fd);
        // A name lost to a sweep counts like a taken name, so the loop goes on; a failed lock ends
        // the loop.
        reason = locked ? EEXIST : lockError;
    }
    failWith(error, folderOf(archive), std::strerror(reason));
    return {};
}

bool commitArchive(const fs::path& written, const fs::path& archive, std::string* error) {
    const std::vector<fs::path> volumes = archiveFiles(written);
    // The first file must be `written` itself; volumes without a first file mean nothing was
    // written.
    if (volumes.empty() || volumes.front() != written)
        return failWith(error, written, "the archive was not written");
    std::error_code code;
    // Example: a 3-file archive replacing a 5-file one removes the old volumes 4 and 5. For a name
    // that is missing, remove returns false without an error code, and that is not treated as a
    // failure.
    for (int volume = int(volumes.size()) + 1; volume <= kMaxVolumes; ++volume) {
        const fs::path stale = volumeFileName(archive, volume);
        if (!fs::remove(stale, code) && code)
            return failWith(error, stale, code.message());
    }
    // Renaming runs from the last volume down to the first. The real name switches to the new
    // archive only at the final rename, when all its volumes are already in place.
    for (std::size_t volume = volumes.size(); volume >= 1; --volume) {
        const fs::path target = volume == 1 ? archive : volumeFileName(archive, int(volume));
        fs::rename(volumes[volume - 1], target, code);
        if (code)
            return failWith(error, target, "cannot take the new archive: " + code.message());
    }
    if (!syncFolder(folderOf(archive)))
        return failWith(error, folderOf(archive), std::strerror(errno));
    return true;
}

bool syncFile(const fs::path& file) {
    return syncPath(file, O_RDONLY);
}

bool syncFolder(const fs::path& folder) {
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

std::function<void(std::uint16_t, bool&)> volumesOnDisk(const fs::path& archive,
                                                        std::string* missing) {
    // The lambda keeps its own copy of the path but writes through `missing`, so that string must
    // outlive the handler.
    return [archive, missing](std::uint16_t volume, bool& continueWork) {
        const fs::path file = volumeFileName(archive, volume);
        std::error_code error;
        continueWork = fs::is_regular_file(file, error);
        if (!continueWork)
            *missing = "volume " + std::to_string(volume) + " is missing: " + file.string();
    };
}

} // namespace quorvel::backup
