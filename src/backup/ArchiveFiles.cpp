#include "ArchiveFiles.h"

#include "ArchiveFormat.h"
#include "ArchivePaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool failWith(std::string* error, const fs::path& file, const std::string& reason) {
    if (error)
        *error = "\"" + file.string() + "\": " + reason;
    return false;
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
        if (!fs::remove(file, code) && removed)
            removed = failWith(error, file, code ? code.message() : "it cannot be removed");
    }
    return removed;
}

fs::path reserveArchiveName(const fs::path& archive, std::string* error) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    int reason = EEXIST;
    // O_EXCL makes the name this run's own; the mode is what a plain new file gets.
    for (int attempt = 0; attempt < 100 && reason == EEXIST; ++attempt) {
        std::string unique;
        for (int i = 0; i < 8; ++i)
            unique += kLetters[random() % (sizeof kLetters - 1)];
        fs::path name = folderOf(archive) / (".~" + archive.stem().string() + "-" + unique +
                                             archive.extension().string());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        reason = errno;
    }
    failWith(error, folderOf(archive), std::strerror(reason));
    return {};
}

bool commitArchive(const fs::path& written, const fs::path& archive, std::string* error) {
    const std::vector<fs::path> volumes = archiveFiles(written);
    if (volumes.empty() || volumes.front() != written)
        return failWith(error, written, "the archive was not written");
    std::error_code code;
    for (int volume = int(volumes.size()) + 1; volume <= kMaxVolumes; ++volume) {
        const fs::path stale = volumeFileName(archive, volume);
        if (!fs::remove(stale, code) && code)
            return failWith(error, stale, code.message());
    }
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
    return [archive, missing](std::uint16_t volume, bool& continueWork) {
        const fs::path file = volumeFileName(archive, volume);
        std::error_code error;
        continueWork = fs::is_regular_file(file, error);
        if (!continueWork)
            *missing = "volume " + std::to_string(volume) + " is missing: " + file.string();
    };
}

} // namespace quorvel::backup
