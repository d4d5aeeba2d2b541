#pragma once

// One volume file being read. Every read is checked against the bytes left in the volume, so
// a length field can never make the reader go past the end or allocate more than is there.

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace quorvel::backup {

class ArchiveInput {
public:
    ArchiveInput() = default;
    ~ArchiveInput();
    ArchiveInput(const ArchiveInput&) = delete;
    ArchiveInput& operator=(const ArchiveInput&) = delete;

    bool open(const std::filesystem::path& path);
    void close();

    std::int64_t remaining() const { return size_ - position_; }
    // Each answers false, consuming nothing more, when the volume holds fewer bytes.
    bool readInt32(std::int32_t& value);
    bool readBytes(void* data, std::size_t length);
    bool skip(std::int64_t length);

private:
    std::FILE* file_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

} // namespace quorvel::backup
