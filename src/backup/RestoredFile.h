#pragma once

// A file being restored. Its data goes to a new unnamed file in the target's folder (or, where
// the file system has none, a temporary file beside the target), which takes the target's
// place only when all the data was written and checked; until then the old file stays as it
// was, and a failed or cancelled restore leaves nothing behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::backup {

class RestoredFile {
public:
    RestoredFile() = default;
    ~RestoredFile();
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;

    // Creates the new file in the target's folder, never through a link; on failure answers
    // false with the system's reason.
    bool open(const std::filesystem::path& target, std::string& reason);
    bool isOpen() const { return stream_ != nullptr; }
    std::FILE* stream() const { return stream_; }
    const std::filesystem::path& target() const { return target_; }

    // Gives the new file the date, closes it and puts it in the target's place (a link there
    // is replaced, not followed). On failure the new file is removed.
    bool commit(std::int32_t dosDateTime, std::string& reason);
    // Removes the new file; the target is left as it was.
    void discard();

private:
    bool name(int fd);

    std::FILE* stream_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temporary_; // the new file's name while it has one of its own
    bool replaces_ = false;           // something stood at the target when the file was opened
    // One buffer for every file: a restore of many small files would otherwise map and
    // unmap a new one for each.
    std::vector<char> buffer_;
};

} // namespace quorvel::backup
