#pragma once

// One volume file being written. Failures are sticky: after the first one every write
// answers false, so the writer can check once where it matters.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace quorvel::backup {

class ArchiveOutput {
public:
    ArchiveOutput() = default;
    ~ArchiveOutput();
    ArchiveOutput(const ArchiveOutput&) = delete;
    ArchiveOutput& operator=(const ArchiveOutput&) = delete;

    bool create(const std::filesystem::path& path); // overwrites an existing file
    bool close();                                   // flushes and syncs the file first
    bool isOpen() const { return file_ != nullptr; }

    bool writeInt32(std::int32_t value);
    bool writeBytes(const void* data, std::size_t length);
    bool writeText(std::string_view text); // length, then the bytes
    std::int64_t position() const { return position_; }

private:
    std::FILE* file_ = nullptr;
    std::int64_t position_ = 0;
    bool failed_ = false;
};

} // namespace quorvel::backup
