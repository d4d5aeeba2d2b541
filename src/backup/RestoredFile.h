#pragma once

// A file being restored. Its data goes to a new temporary file beside the target, which
// replaces the target only when all the data was written and checked; until then the old
// file stays as it was, and a failed or cancelled restore removes the temporary file.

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

    // Creates the temporary file in the target's folder, never through a link; on failure
    // answers false with the system's reason.
    bool open(const std::filesystem::path& target, std::string& reason);
    bool isOpen() const { return stream_ != nullptr; }
    std::FILE* stream() const { return stream_; }
    const std::filesystem::path& target() const { return target_; }

    // Closes the temporary file, gives it the date and puts it in the target's place (a link
    // there is replaced, not followed). On failure the temporary file is removed.
    bool commit(std::int32_t dosDateTime, std::string& reason);
    // Removes the temporary file; the target is left as it was.
    void discard();

private:
    std::FILE* stream_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    // One buffer for every file: a restore of many small files would otherwise map and
    // unmap a new one for each.
    std::vector<char> buffer_;
};

} // namespace quorvel::backup
