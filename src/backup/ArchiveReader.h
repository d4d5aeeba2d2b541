#pragma once

// Restore and Test: reads an archive and its volumes entry by entry. Lengths read from the
// archive are checked before they are used; a structure that cannot be read ends the
// operation with EBackupError.

#include "ArchiveInput.h"
#include "ChunkPipeline.h"
#include "FolderIndex.h"
#include "RestoreFolders.h"
#include "RestoredFile.h"
#include "TBackupFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::backup {

class ArchiveReader {
public:
    enum class Mode { Restore, Test };
    ArchiveReader(TBackupFile& owner, Mode mode);
    bool run(const std::string& archive, const std::string& targetFolder,
             std::vector<TArchiveEntryInfo>* entries);

private:
    // Where the chunks of the current data block go.
    struct Sink {
        std::FILE* file = nullptr;         // restoring: the temporary file of the target
        TArchiveEntryInfo* info = nullptr; // testing: what is learnt about the file
        bool inflate = false;              // false: chunks are skipped unread
    };
    // The file whose data the last entry began; a volume switch continues it.
    struct CurrentFile {
        std::int32_t fileDate = 0;
        std::size_t infoIndex = 0;
    };

    void readLoop();
    void readFileEntry(const std::string& storedName);
    void readVolumeSwitch(const std::string& name);
    std::optional<std::filesystem::path> restoreDecision(const std::string& storedName,
                                                         std::int32_t fileDate);
    void readRestoredPart();
    void finishRestoredFile();
    void syncRestoredFiles();
    void readDataBlock(Sink& sink);
    void readChunk(Sink& sink, std::int32_t chunkLen);
    bool writeOldest(Sink& sink);
    [[noreturn]] void damaged(std::int32_t code);
    void damagedUnlessStopped(Sink& sink, std::int32_t code);

    TBackupFile& owner_;
    Mode mode_;
    ArchiveInput in_;
    ChunkPipeline pipeline_;
    std::filesystem::path archivePath_;
    std::filesystem::path volumePath_;
    std::filesystem::path targetFolder_;
    std::vector<TArchiveEntryInfo>* entries_ = nullptr;
    std::optional<CurrentFile> current_;
    FolderIndex names_;
    std::optional<RestoreFolders> folders_;
    // The file being restored; it takes the target's place once its data block ends for
    // good (the next entry is not a volume switch).
    RestoredFile restored_;
    std::filesystem::path lastRestoredFolder_;
    std::uint64_t processed_ = 0;
};

} // namespace quorvel::backup
