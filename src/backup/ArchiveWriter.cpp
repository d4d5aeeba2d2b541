/*
 * Writes the collected files into an archive that may be split into numbered volumes. run collects
 * and names the files, lists them with their sizes, optionally puts a temporary file-ID list
 * first, and writes the header. It then hands each entry to writeEntry, which calls writeFileData,
 * which reads pieces into a ChunkPipeline and lets writeChunk write the results in read order. The
 * owner TBackupFile holds the shared state: continue_ for cancelling, the counters, and errors
 * recorded through fail and reported once at the end. out_ and volumePath_ track the volume being
 * written, and switchVolume replaces both when MaxSize is near.
 */
#include "ArchiveWriter.h"

#include "AnsiNames.h"
#include "ArchiveFormat.h"
#include "ArchivePaths.h"
#include "DosDateTime.h"
#include "StoredNames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

// clNone gives 0 (store only) and clDefault gives -1, zlib's default level. clMax, and any value
// the switch does not list, falls through to 9.
int zlibLevel(TCompressionLevel level) {
    switch (level) {
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clNone:
        return 0;
    case TCompressionLevel::clDefault:
        return -1;
    case TCompressionLevel::clMax:
        break;
    }
    return 9;
}

// Builds one line as "name<TAB>date=size<CR><LF>", with date 0 when it cannot be read. For
// example, stored name "a.txt", date 1234 and size 500 give "a.txt\t1234=500\r\n".
std::string fileIdLine(const CollectedFile& file, std::uint64_t size) {
    const std::int32_t date = fileDosDateTime(file.path).value_or(0);
    return file.storedName + '\t' + std::to_string(date) + '=' + std::to_string(size) + "\r\n";
}

// A new file in the temporary folder holding text; an empty path when that fails.
fs::path writeTemporaryFile(const std::string& text) {
    std::error_code error;
    // mkstemp replaces the trailing XXXXXX in place, so pattern ends up holding the real path of
    // the created file.
    std::string pattern = (fs::temp_directory_path(error) / "FIDXXXXXX").string();
    if (error)
        return {};
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    // The text is written in a single call, and a short write counts as a failure.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    // A failed close also loses the file, and the partial file is removed so that no empty path is
    // left pointing at it.
    if (::close(fd) != 0 || !written) {
        fs::remove(pattern, error);
        return {};
    }
    return pattern;
}

} // namespace

bool ArchiveWriter::run(const std::vector<std::string>& entries, const std::string& archive) {
    TBackupFile& o = owner_;
    auto files = collectFiles(entries, archive);
    // The hook receives each path and a copy it may change; storedNameOf then turns the result
    // into the name that is stored.
    if (o.OnStoreFile) {
        for (auto& file : files) {
            const std::string name = file.path.string();
            std::string stored = name;
            o.OnStoreFile(name, stored);
            file.storedName = storedNameOf(stored);
        }
    }
    // Resets the run's state before the first progress report, so a cancel during the run sets
    // continue_ back to false.
    o.clearError();
    o.busy_ = true;
    o.continue_ = true;
    o.filesDone_ = 0;
    o.diskNumber_ = 1;
    o.currentFile_.clear();
    if (o.OnProgress)
        o.OnProgress({}, 0, o.continue_);
    // A set that cannot be stored whole is refused before anything is written.
    const auto problem = settleStoredNames(files, o.RenameCollidingNames, [&](const auto& file) {
        if (o.OnStoredRenamed)
            o.OnStoredRenamed(file.path.string(), fromAnsi(file.storedName));
    });
    // The set is refused before anything is written. busy_ is cleared before reportError so that
    // the report sees the run as ended.
    if (problem) {
        o.fail(beCannotReadFile, problem->file, problem->reason);
        o.busy_ = false;
        o.reportError();
        return false;
    }

    auto items = listItems(files);
    // The header's count comes from every collected file, while listItems drops files whose size
    // cannot be read.
    o.fileCount_ = static_cast<std::int32_t>(files.size());
    // A failed ID list records an error but writing goes on; the run still returns false, because
    // errorCode_ is no longer beNone.
    if (o.SaveFileID && !writeFileIdList(files, items))
        o.fail(beCannotCreateTempFile, {}, std::strerror(errno));

    bool complete = false;
    if (writeHeader(archive)) {
        ChunkPipeline pipeline(o.Threads, zlibLevel(o.CompressionLevel));
        for (const auto& item : items) {
            if (!o.continue_)
                break;
            writeEntry(item, pipeline);
        }
        if (o.continue_) {
            // A zero Int32 after the last entry ends the entry list, and only then is the archive
            // complete.
            complete = out_.writeInt32(0);
            if (!complete)
                archiveFailed();
        }
    }
    // The output is always closed. A failed close counts as a new failure only when nothing had
    // failed before.
    if (!out_.close() && complete) {
        archiveFailed();
        complete = false;
    }
    // The temporary ID list is removed whether or not the run succeeded.
    if (!fileIdList_.empty()) {
        std::error_code error;
        fs::remove(fileIdList_, error);
    }
    o.currentFile_.clear();
    if (o.OnProgress)
        o.OnProgress({}, 100, o.continue_);
    o.busy_ = false;
    o.reportError();
    return complete && o.errorCode_ == beNone;
}

std::vector<ArchiveWriter::Item> ArchiveWriter::listItems(const std::vector<CollectedFile>& files) {
    std::vector<Item> items;
    std::uint32_t total = 0; // the format adds the low 32 bits of each size, wrapping
    for (const auto& file : files) {
        std::error_code error;
        const auto size = fs::file_size(file.path, error);
        if (error)
            continue;
        total += static_cast<std::uint32_t>(size);
        items.push_back({file.path, file.storedName});
    }
    // The 32-bit total is stored as Int32. For example, sizes 0xFFFFFFFF and 2 wrap to a total of
    // 1.
    owner_.totalSize_ = static_cast<std::int32_t>(total);
    return items;
}

bool ArchiveWriter::writeFileIdList(const std::vector<CollectedFile>& files,
                                    std::vector<Item>& items) {
    std::string text;
    for (const auto& file : files) {
        std::error_code error;
        const auto size = fs::file_size(file.path, error);
        if (!error)
            text += fileIdLine(file, size);
    }
    fileIdList_ = writeTemporaryFile(text);
    if (fileIdList_.empty())
        return false;
    // The ID list goes first, under kFileListName, so it is the first entry written.
    items.insert(items.begin(), {fileIdList_, std::string(kFileListName)});
    // The list's length is added to the header total with the same 32-bit wrap that listItems
    // uses.
    owner_.totalSize_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(owner_.totalSize_) +
                                                  static_cast<std::uint32_t>(text.size()));
    return true;
}

bool ArchiveWriter::writeHeader(const fs::path& archive) {
    // The path is set first so that archiveFailed names the right file even when create fails.
    volumePath_ = archive;
    const bool written = out_.create(archive) && out_.writeText(toAnsi(owner_.BackupTitle)) &&
                         out_.writeInt32(owner_.totalSize_) && out_.writeInt32(owner_.fileCount_);
    if (!written)
        archiveFailed();
    return written;
}

void ArchiveWriter::writeEntry(const Item& item, ChunkPipeline& pipeline) {
    TBackupFile& o = owner_;
    std::error_code error;
    // A file that has vanished since collection is skipped without writing anything for it.
    if (!fs::exists(item.path, error))
        return;
    if (!out_.writeText(item.storedName)) {
        archiveFailed();
        return;
    }
    o.currentFile_ = item.path.string();
    std::FILE* source = std::fopen(item.path.c_str(), "rb");
    if (!source) {
        o.fail(beCannotReadFile, o.currentFile_, std::strerror(errno));
        return;
    }
    // The size is taken by seeking to the end; a negative ftell or a failed seek back to the start
    // counts as a read error.
    long size = -1;
    if (std::fseek(source, 0, SEEK_END) == 0)
        size = std::ftell(source);
    if (size < 0 || std::fseek(source, 0, SEEK_SET) != 0) {
        o.fail(beCannotReadFile, o.currentFile_, std::strerror(errno));
    } else if (!out_.writeInt32(fileDosDateTime(item.path).value_or(0))) {
        archiveFailed();
    } else {
        writeFileData(source, static_cast<std::uint64_t>(size), pipeline);
        // A cancelled file, and the ID list itself, do not count toward filesDone_.
        if (o.continue_ && item.path != fileIdList_)
            ++o.filesDone_;
    }
    std::fclose(source);
    // SetArchiveFlag would clear the file's archive attribute here; this system has none.
}

void ArchiveWriter::writeFileData(std::FILE* source, std::uint64_t size, ChunkPipeline& pipeline) {
    TBackupFile& o = owner_;
    std::uint64_t read = 0;
    std::uint64_t done = 0;
    bool readFailed = false;
    bool newVolume = false;
    // Each pass writes one data block into the current volume: the marker, chunks, and then a zero
    // Int32. A new pass starts in a new volume while part of the file remains.
    for (;;) {
        if (!out_.writeBytes(kDataMarker.data(), kDataMarker.size())) {
            archiveFailed();
            break;
        }
        bool tookChunk = false;
        while (done < size && o.continue_) {
            // A data block that opens a volume takes at least one chunk, so that a MaxSize
            // below the reserve still makes progress instead of opening volumes forever.
            const bool mustTake = newVolume && !tookChunk;
            // The block stops once the volume is within kVolumeReserve of MaxSize; MaxSize 0 means
            // no limit.
            if (o.MaxSize != 0 && out_.position() >= std::int64_t(o.MaxSize) - kVolumeReserve &&
                !mustTake)
                break;
            // Reads pieces of up to kChunkSize bytes into every free slot, so several chunks are
            // compressed at once; the last piece may be shorter.
            while (pipeline.hasFreeSlot() && read < size && !readFailed) {
                ChunkSlot& slot = pipeline.freeSlot();
                slot.inLength = std::size_t(std::min<std::uint64_t>(kChunkSize, size - read));
                if (std::fread(slot.in.data(), 1, slot.inLength, source) != slot.inLength) {
                    readFailed = true;
                    break;
                }
                read += slot.inLength;
                pipeline.submit(ChunkTask::Deflate);
            }
            // Nothing pending while bytes remain means no piece could be read: either the read
            // failed or the file ended early.
            if (!pipeline.hasPending()) {
                o.fail(beCannotReadFile, o.currentFile_,
                       std::ferror(source) ? std::strerror(errno) : "the file became shorter");
                break;
            }
            // Chunks read but not yet written stay in the pipeline across a volume switch and are
            // written into the next volume.
            tookChunk = writeChunk(pipeline, done) || tookChunk;
        }
        // The block's terminating zero is written even after a cancel or a read failure.
        if (!out_.writeInt32(0))
            archiveFailed();
        if (done >= size || !o.continue_ || !switchVolume())
            break;
        newVolume = true;
    }
    // Drops chunks that were read but never written, which happens after a cancel or an error.
    pipeline.discardPending();
}

bool ArchiveWriter::writeChunk(ChunkPipeline& pipeline, std::uint64_t& done) {
    TBackupFile& o = owner_;
    // Waiting on the oldest slot keeps chunks in the order they were read, however the threads
    // finish.
    const ChunkSlot& slot = pipeline.waitOldest();
    const std::int32_t chunkLen = slot.result;
    bool written = false;
    // A ChunkLen of 0 is the deflater's sign of a zlib failure.
    if (chunkLen == 0) {
        o.fail(beCompressionError);
    } else if (!out_.writeInt32(chunkLen) ||
               !out_.writeBytes(chunkLen > 0 ? slot.out.data() : slot.in.data(),
                                std::size_t(chunkLen > 0 ? chunkLen : -chunkLen))) {
        archiveFailed();
    } else {
        done += slot.inLength;
        processed_ += slot.inLength;
        written = true;
    }
    // The slot is released whether or not its chunk was written, so the pipeline never runs out of
    // slots.
    pipeline.releaseOldest();
    if (written) {
        // Lets the interface handle events, including a cancel, and reports progress in bytes
        // across all files through processed_.
        o.processMessages();
        o.progress(o.currentFile_, processed_);
    }
    return written;
}

void ArchiveWriter::archiveFailed() {
    owner_.fail(beCannotWriteArchive, volumePath_.string(), std::strerror(errno));
}

bool ArchiveWriter::switchVolume() {
    TBackupFile& o = owner_;
    const int next = o.diskNumber_ + 1;
    // Past volume 999 the three digits would repeat and overwrite an earlier volume.
    if (next > kMaxVolumes) {
        o.fail(beCannotWriteArchive, volumePath_.string(), "an archive has at most 999 volumes");
        return false;
    }
    // The closing volume ends with the prefix and the three digits of the next volume, so a reader
    // knows which file follows.
    if (!out_.writeText(std::string(kVolumeSwitchPrefix) + volumeDigits(next)) || !out_.close()) {
        archiveFailed();
        return false;
    }
    // diskNumber_ is raised before asking, so the owner's hook sees the new volume number.
    o.diskNumber_ = next;
    // A declined request for the next volume stops the whole run as if it had been cancelled.
    if (!o.askForVolume(next, true)) {
        o.continue_ = false;
        return false;
    }
    volumePath_ = volumeFileName(volumePath_, next);
    if (!out_.create(volumePath_)) {
        archiveFailed();
        return false;
    }
    return true;
}

} // namespace quorvel::backup
