#pragma once

// An archive on disk as a whole: the archive file and its volumes, written under a name of
// their own and given the real name only when complete, so that a name never stands for a
// cut archive and two runs never write into each other's files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::backup {

// The archive and every volume of it beside it (.002 ... .999) that exists, gaps and all.
std::vector<std::filesystem::path> archiveFiles(const std::filesystem::path& archive);

// Removes the archive and all its volumes; false with the first file that stays and why.
bool removeArchiveFiles(const std::filesystem::path& archive, std::string* error);

// A file of one run's own beside an archive, for the archive to be written into. The file
// stays locked while the object lives, so that a later run tells it from one that a killed
// run left behind; the lock goes with the process, however it ends.
class ReservedArchive {
public:
    ReservedArchive() = default;
    ReservedArchive(std::filesystem::path path, int lockedFd);
    ReservedArchive(ReservedArchive&& other) noexcept;
    ReservedArchive& operator=(ReservedArchive&& other) noexcept;
    ~ReservedArchive();

    const std::filesystem::path& path() const { return path_; } // empty: none was made

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Creates a new, empty file beside `archive` that no other run can have (".~", the stem, a
// random part, the extension), for the archive to be written into; its volumes then take
// names of their own too. First removes such files (with their volumes) of the same
// extension that no run holds any more. An empty path, with the reason, when no file can be
// made.
ReservedArchive reserveArchiveName(const std::filesystem::path& archive, std::string* error);

// Gives the complete archive written as `written` (with its volumes) the name `archive`,
// replacing an archive of that name: volumes of the old one beyond the new one's go first,
// the first volume is renamed last, and the folder is synced, so that the name stands for a
// whole archive at every moment, also after a power cut.
bool commitArchive(const std::filesystem::path& written, const std::filesystem::path& archive,
                   std::string* error);

// Puts a file's data, or a folder's entries (new names, renames), on the disk.
bool syncFile(const std::filesystem::path& file);
bool syncFolder(const std::filesystem::path& folder);

// An OnNeedDisk handler for archives whose volumes all lie beside the first: answers from the
// disk, and names a missing volume in `missing`, so that the run ends instead of asking again.
std::function<void(std::uint16_t volume, bool& continueWork)>
volumesOnDisk(const std::filesystem::path& archive, std::string* missing);

} // namespace quorvel::backup
