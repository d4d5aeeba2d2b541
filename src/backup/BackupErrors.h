#pragma once

// Error codes of the archive component and the texts reported for them.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorvel::backup {

enum TBackupErrorCode : std::int32_t {
    beNone = 0,
    beCannotReadFile = 1,
    beOverwriteFailed = 2, // kept for its number; nothing sets it
    beCannotReadArchive = 3,
    beCannotWriteArchive = 4,
    beInvalidArchiveType = 5,
    beCompressionError = 6,
    beCannotCreateTempFile = 7,
};

// The text for an error code; an empty text for 0 and unknown codes.
std::string backupErrorText(std::int32_t code);

// Thrown by Restore when the archive's structure cannot be read at all.
class EBackupError : public std::runtime_error {
public:
    explicit EBackupError(std::int32_t code)
        : std::runtime_error(backupErrorText(code)), code_(code) {}
    std::int32_t code() const { return code_; }

private:
    std::int32_t code_;
};

} // namespace quorvel::backup
