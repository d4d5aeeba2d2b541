#pragma once

// Backup: writes the collected files into an archive and its volumes.

#include "ArchiveOutput.h"
#include "ChunkPipeline.h"
#include "FileCollector.h"
#include "TBackupFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::backup {

class ArchiveWriter {
public:
    explicit ArchiveWriter(TBackupFile& owner) : owner_(owner) {}
    bool run(const std::vector<std::string>& entries, const std::string& archive);

private:
    struct Item {
        std::filesystem::path path;
        std::string storedName;
    };
    std::vector<Item> listItems(const std::vector<CollectedFile>& files);
    bool writeFileIdList(const std::vector<CollectedFile>& files, std::vector<Item>& items);
    bool writeHeader(const std::filesystem::path& archive);
    void writeEntry(const Item& item, ChunkPipeline& pipeline);
    void writeFileData(std::FILE* source, std::uint64_t size, ChunkPipeline& pipeline);
    bool writeChunk(ChunkPipeline& pipeline, std::uint64_t& done);
    bool switchVolume();
    // The archive or a volume could not be created or written: names it and the reason.
    void archiveFailed();

    TBackupFile& owner_;
    ArchiveOutput out_;
    std::filesystem::path volumePath_;
    std::filesystem::path fileIdList_;
    std::uint64_t processed_ = 0;
};

} // namespace quorvel::backup
