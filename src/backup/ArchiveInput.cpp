/*
 * Reads one volume through a buffered C file while keeping its own size and position, so
 * remaining() is known without asking the stream. open measures the size once by seeking to the
 * end, and every read or skip is checked against it before the file is touched.
 */
#include "ArchiveInput.h"

#include "ArchiveFormat.h"

namespace quorvel::backup {

namespace {
// A 256 KiB stdio buffer, so the many small length and chunk reads do not each reach the system.
constexpr std::size_t kInputBuffer = 1 << 18;
}

ArchiveInput::~ArchiveInput() {
    close();
}

bool ArchiveInput::open(const std::filesystem::path& path) {
    close();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    std::setvbuf(file_, nullptr, _IOFBF, kInputBuffer);
    // A failed seek or a negative ftell closes the file again, so a false answer leaves the reader
    // closed with remaining() at zero.
    if (std::fseek(file_, 0, SEEK_END) != 0 || (size_ = std::ftell(file_)) < 0 ||
        std::fseek(file_, 0, SEEK_SET) != 0) {
        close();
        return false;
    }
    position_ = 0;
    return true;
}

void ArchiveInput::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
    position_ = 0;
}

bool ArchiveInput::readBytes(void* data, std::size_t length) {
    if (!file_ || static_cast<std::int64_t>(length) > remaining())
        return false;
    if (length > 0 && std::fread(data, 1, length, file_) != length)
        return false;
    // The position moves only after the full length arrived; a short fread answers false without
    // counting the bytes.
    position_ += static_cast<std::int64_t>(length);
    return true;
}

bool ArchiveInput::readInt32(std::int32_t& value) {
    unsigned char bytes[4];
    if (!readBytes(bytes, sizeof bytes))
        return false;
    value = getInt32(bytes);
    return true;
}

bool ArchiveInput::skip(std::int64_t length) {
    if (!file_ || length < 0 || length > remaining())
        return false;
    if (std::fseek(file_, static_cast<long>(position_ + length), SEEK_SET) != 0)
        return false;
    position_ += length;
    return true;
}

} // namespace quorvel::backup
