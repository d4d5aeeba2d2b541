/*
 * Maps the archive component's error codes to the messages reported for them; EBackupError uses
 * the same text as its exception message.
 */
#include "BackupErrors.h"

namespace quorvel::backup {

std::string backupErrorText(std::int32_t code) {
    switch (code) {
    case beCannotReadFile:
        return "Cannot read file";
    case beOverwriteFailed:
        return "Overwriting file failed";
    case beCannotReadArchive:
        return "Cannot read archive";
    case beCannotWriteArchive:
        return "Cannot write to archive";
    case beInvalidArchiveType:
        return "Invalid archive type";
    case beCompressionError:
        return "Compression error";
    case beCannotCreateTempFile:
        return "Cannot create temporary file to save the file IDs";
    // beNone and any code not listed give an empty text.
    default:
        return {};
    }
}

} // namespace quorvel::backup
