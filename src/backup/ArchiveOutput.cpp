#include "ArchiveOutput.h"

#include "ArchiveFormat.h"

#include <unistd.h>

namespace quorvel::backup {

namespace {
constexpr std::size_t kOutputBuffer = 1 << 18;
}

ArchiveOutput::~ArchiveOutput() {
    close();
}

bool ArchiveOutput::create(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    position_ = 0;
    failed_ = file_ == nullptr;
    if (file_)
        std::setvbuf(file_, nullptr, _IOFBF, kOutputBuffer);
    return !failed_;
}

bool ArchiveOutput::close() {
    if (!file_)
        return !failed_;
    // Synced before it is closed: a caller that renames the archive into place or says it is
    // done must not be undone by a power cut or a stick pulled out a moment later.
    if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0)
        failed_ = true;
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

bool ArchiveOutput::writeBytes(const void* data, std::size_t length) {
    if (failed_ || !file_)
        return false;
    if (length > 0 && std::fwrite(data, 1, length, file_) != length)
        failed_ = true;
    else
        position_ += static_cast<std::int64_t>(length);
    return !failed_;
}

bool ArchiveOutput::writeInt32(std::int32_t value) {
    unsigned char bytes[4];
    putInt32(bytes, value);
    return writeBytes(bytes, sizeof bytes);
}

bool ArchiveOutput::writeText(std::string_view text) {
    return writeInt32(static_cast<std::int32_t>(text.size())) &&
           writeBytes(text.data(), text.size());
}

} // namespace quorvel::backup
