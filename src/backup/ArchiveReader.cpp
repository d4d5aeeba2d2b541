/*
 * Restores or tests an archive by walking its entries in order. run reads the header, and readLoop
 * hands each name to readFileEntry or readVolumeSwitch. readDataBlock sends each chunk through the
 * ChunkPipeline to a Sink. A file being restored collects in a RestoredFile, which
 * finishRestoredFile commits when the next file entry begins or the archive ends. damaged throws
 * EBackupError after closing the volume and dropping pending chunks. Other failures go through the
 * owner, whose continue flag every loop checks.
 */
#include "ArchiveReader.h"

#include "AnsiNames.h"
#include "ArchiveFormat.h"
#include "ArchivePaths.h"
#include "DosDateTime.h"
#include "RestoreFolders.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

// symlink_status makes a dangling link count as existing. A target without a readable date counts
// as date 0, so it is older than any positive archive date.
bool restoreWanted(TRestoreMode mode, const fs::path& target, std::int32_t fileDate) {
    if (mode == TRestoreMode::rmAll)
        return true;
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(target, error));
    // Dates compare as signed 32-bit numbers, as the archives of the other platform do.
    const bool older = exists && fileDosDateTime(target).value_or(0) < fileDate;
    switch (mode) {
    case TRestoreMode::rmAll:
        return true;
    case TRestoreMode::rmNoOverwrite:
        return !exists;
    case TRestoreMode::rmNewer:
        return !exists || older;
    case TRestoreMode::rmExisting:
        return exists;
    case TRestoreMode::rmExistingNewer:
        return older;
    }
    return false;
}

// Only the prefix is compared here; readVolumeSwitch checks the length and the digits.
bool isVolumeSwitch(const std::string& name) {
    return name.compare(0, kVolumeSwitchPrefix.size(), kVolumeSwitchPrefix) == 0;
}

} // namespace

ArchiveReader::ArchiveReader(TBackupFile& owner, Mode mode)
    : owner_(owner), mode_(mode), pipeline_(owner.Threads, Z_DEFAULT_COMPRESSION) {}

bool ArchiveReader::run(const std::string& archive, const std::string& targetFolder,
                        std::vector<TArchiveEntryInfo>* entries) {
    TBackupFile& o = owner_;
    o.clearError();
    o.missingVolume_.clear();
    o.filesDone_ = 0;
    o.continue_ = true;
    o.diskNumber_ = 1;
    o.currentFile_.clear();
    entries_ = entries;
    if (entries_)
        entries_->clear();
    std::error_code error;
    // A missing archive answers false with no error code, progress call or report.
    if (!fs::exists(archive, error))
        return false;

    // Keeps busy_ set while run works, and clears it again when an EBackupError from damaged
    // leaves run.
    struct BusyScope {
        TBackupFile& owner;
        explicit BusyScope(TBackupFile& o) : owner(o) { owner.busy_ = true; }
        ~BusyScope() { owner.busy_ = false; }
    } busy(o);

    targetFolder_ = targetFolder;
    folders_.emplace(targetFolder_, names_);
    archivePath_ = archive;
    volumePath_ = archive;
    std::int32_t titleLen = 0;
    // Header: a length-prefixed title that is skipped, then the total size and the file count,
    // both stored on the owner.
    if (!in_.open(volumePath_) || !in_.readInt32(titleLen) || !in_.skip(titleLen) ||
        !in_.readInt32(o.totalSize_) || !in_.readInt32(o.fileCount_))
        damaged(beCannotReadArchive);
    readLoop();
    in_.close();
    // Cancelled or failed while a file was being restored: the old file stays.
    restored_.discard();
    syncRestoredFiles();

    // The result is taken before the closing 100 percent call, so a cancel answered there does not
    // change it.
    const bool result = o.errorCode_ == beNone && o.continue_;
    o.currentFile_.clear();
    if (o.OnProgress)
        o.OnProgress({}, 100, o.continue_);
    o.busy_ = false;
    o.reportError();
    return result;
}

void ArchiveReader::damaged(std::int32_t code) {
    in_.close();
    pipeline_.discardPending();
    throw EBackupError(code);
}

// A damaged length after chunks that are still being inflated: those come first, and when
// one of them fails the operation ends with its error instead.
void ArchiveReader::damagedUnlessStopped(Sink& sink, std::int32_t code) {
    while (owner_.continue_ && pipeline_.hasPending())
        writeOldest(sink);
    pipeline_.discardPending();
    if (owner_.continue_)
        damaged(code);
}

void ArchiveReader::readLoop() {
    for (;;) {
        std::int32_t nameLen = 0;
        if (!in_.readInt32(nameLen))
            damaged(beCannotReadArchive);
        // A name length of zero ends the archive.
        if (nameLen == 0) {
            // Bytes after the end would be data that nothing reads.
            if (in_.remaining() != 0)
                damaged(beCannotReadArchive);
            finishRestoredFile();
            return;
        }
        // The length is checked against the bytes left before the string is allocated, so a
        // damaged length cannot claim more memory than the volume holds.
        if (nameLen < 0 || nameLen > kMaxNameLen || nameLen > in_.remaining())
            damaged(beCannotReadArchive);
        std::string name(std::size_t(nameLen), '\0');
        if (!in_.readBytes(name.data(), name.size()))
            damaged(beCannotReadArchive);
        if (isVolumeSwitch(name)) {
            readVolumeSwitch(name);
        } else {
            // A new file entry means the previous file's data is complete, so that file is
            // committed first.
            finishRestoredFile();
            if (owner_.continue_)
                readFileEntry(name);
        }
        if (!owner_.continue_)
            return;
    }
}

void ArchiveReader::readFileEntry(const std::string& storedName) {
    TBackupFile& o = owner_;
    std::int32_t fileDate = 0;
    if (!in_.readInt32(fileDate))
        damaged(beCannotReadArchive);
    const std::string stored = fromAnsi(storedName);
    // The file list is matched on the raw stored bytes. A restore skips its data; a test still
    // inflates it.
    const bool fileList = storedName == kFileListName;
    current_ = CurrentFile{};
    current_->fileDate = fileDate;

    if (mode_ == Mode::Test) {
        Sink sink{nullptr, nullptr, true};
        if (entries_) {
            entries_->push_back({stored, fileDate, 0, 0, o.diskNumber_, o.diskNumber_});
            // The index, unlike a pointer, survives later push_backs, so a volume switch can find
            // this entry again.
            current_->infoIndex = entries_->size() - 1;
            sink.info = &entries_->back();
        }
        o.currentFile_ = stored;
        // What a restore would refuse, a test refuses too.
        if (const std::string reason = fileList ? std::string() : unsafeNameReason(stored);
            !reason.empty()) {
            o.fail(beCannotReadFile, stored, reason);
            return;
        }
        readDataBlock(sink);
        return;
    }
    // With no target, or when the mode or the hook declines, the data block is still read past so
    // the next entry lines up.
    const auto target = fileList ? std::nullopt : restoreDecision(stored, fileDate);
    if (!target) {
        Sink skip;
        readDataBlock(skip);
        return;
    }
    std::string reason;
    if (!restored_.open(*target, reason)) {
        o.fail(beCannotReadFile, target->string(), reason);
        return;
    }
    o.currentFile_ = target->string();
    readRestoredPart();
}

std::optional<fs::path> ArchiveReader::restoreDecision(const std::string& stored,
                                                       std::int32_t fileDate) {
    TBackupFile& o = owner_;
    std::string reason;
    const auto target = restoreTarget(stored, targetFolder_, o.RestoreFullPath, names_, reason);
    if (!target) {
        // A name that would leave the target folder is a file that cannot be created there.
        o.fail(beCannotReadFile, stored, reason);
        return std::nullopt;
    }
    std::string name = target->string();
    // The hook sees the proposed name and decision and may change either; everything after works
    // on what it leaves.
    bool doRestore = restoreWanted(o.RestoreMode, *target, fileDate);
    if (o.OnRestoreFile)
        o.OnRestoreFile(name, fileDate, doRestore);
    if (!doRestore)
        return std::nullopt;
    const fs::path path(name);
    // These checks come after the hook because it may have replaced the name.
    if (isArchiveVolume(archivePath_, path)) {
        o.fail(beCannotReadFile, name, "it would overwrite the archive or one of its volumes");
        return std::nullopt;
    }
    if (path.filename().empty()) {
        o.fail(beCannotReadFile, name, "the name names no file");
        return std::nullopt;
    }
    if (!folders_->create(path.parent_path(), reason)) {
        o.fail(beCannotReadFile, name, reason);
        return std::nullopt;
    }
    return path;
}

// Reads the part of the file's data on the current volume into its temporary file.
void ArchiveReader::readRestoredPart() {
    TBackupFile& o = owner_;
    Sink sink{restored_.stream(), nullptr, true};
    readDataBlock(sink);
    std::string name = restored_.target().string();
    if (o.OnFileRestored)
        o.OnFileRestored(name, restored_.stream());
}

// The restored file's data is complete and checked: it takes the target's place.
void ArchiveReader::finishRestoredFile() {
    TBackupFile& o = owner_;
    if (!restored_.isOpen())
        return;
    if (!o.continue_) {
        restored_.discard();
        return;
    }
    const fs::path target = restored_.target();
    std::string reason;
    if (!restored_.commit(current_->fileDate, reason)) {
        o.fail(beCannotReadFile, target.string(), reason);
        return;
    }
    // names_ learns the new name so later entries in this folder find it under its real spelling.
    names_.added(target.parent_path(), target.filename().string());
    lastRestoredFolder_ = target.parent_path();
    ++o.filesDone_;
}

// Files are not synced one by one; one sync at the end puts them all on disk before the
// restore reports success.
void ArchiveReader::syncRestoredFiles() {
    if (owner_.filesDone_ == 0 || !owner_.SyncRestoredFiles)
        return;
    // Without a target folder the folder of the last restored file picks the filesystem, since
    // syncfs flushes the whole filesystem that holds fd.
    const fs::path folder = targetFolder_.empty() ? lastRestoredFolder_ : targetFolder_;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::syncfs(fd) != 0)
        owner_.fail(beCannotReadFile, folder.string(), std::strerror(errno));
    ::close(fd);
}

void ArchiveReader::readVolumeSwitch(const std::string& name) {
    TBackupFile& o = owner_;
    // The prefix plus three digits is twelve characters, and stoi only runs once all three are
    // checked digits. On volume 1, only the number 2 is accepted.
    const std::string digits = name.substr(kVolumeSwitchPrefix.size());
    const bool wellFormed = name.size() == kVolumeSwitchNameLen &&
                            std::all_of(digits.begin(), digits.end(),
                                        [](char c) { return std::isdigit((unsigned char)c); });
    // Volumes follow each other in order; anything else (a volume naming itself, say) would
    // make the restore go round in circles.
    if (!wellFormed || std::stoi(digits) != o.diskNumber_ + 1)
        damaged(beCannotReadArchive);
    // A volume continues the data of a file; before the first file there is none.
    if (!current_)
        damaged(beCannotReadArchive);
    const int volume = o.diskNumber_ + 1;
    in_.close();
    // diskNumber_ moves on before the volume is looked for, so a run that ends here reports the
    // new number.
    o.diskNumber_ = volume;
    const fs::path next = volumeFileName(volumePath_, volume);
    // Asked for only while it is not found beside the previous one; without anyone to ask,
    // a missing volume ends the run, which names it.
    std::error_code error;
    bool found = fs::exists(next, error);
    // The prompt repeats as long as it answers true and the file is still missing.
    while (!found && o.continue_) {
        o.continue_ = o.askForVolume(volume, false);
        found = fs::exists(next, error);
    }
    if (!o.continue_) {
        // Only a volume that is truly absent is named; a cancel after it appeared leaves
        // missingVolume_ empty.
        if (!found)
            o.missingVolume_ = next.string();
        return;
    }
    volumePath_ = next;
    if (!in_.open(volumePath_))
        damaged(beCannotReadArchive);

    // The new volume opens with the rest of the current data block; a file being restored appends
    // it to the same temporary file.
    if (restored_.isOpen()) {
        readRestoredPart();
        return;
    }
    Sink sink;
    // Otherwise the data is skipped, or, in a test, counted into the same entry, whose last volume
    // becomes this one.
    if (mode_ == Mode::Test) {
        sink.inflate = true;
        if (entries_) {
            sink.info = &(*entries_)[current_->infoIndex];
            sink.info->lastVolume = volume;
        }
    }
    readDataBlock(sink);
}

void ArchiveReader::readDataBlock(Sink& sink) {
    // Every data block, including each continuation on a new volume, starts with the marker.
    unsigned char marker[kDataMarker.size()];
    if (!in_.readBytes(marker, sizeof marker))
        damaged(beCannotReadArchive);
    if (std::memcmp(marker, kDataMarker.data(), sizeof marker) != 0)
        damaged(beInvalidArchiveType);
    while (owner_.continue_) {
        // When every slot is busy, the oldest result is written first to free one; a stop ends the
        // block.
        if (!pipeline_.hasFreeSlot() && !writeOldest(sink))
            break;
        std::int32_t chunkLen = 0;
        if (!in_.readInt32(chunkLen))
            return damagedUnlessStopped(sink, beCannotReadArchive);
        if (chunkLen == 0)
            break;
        // Compressed chunks never exceed the area they were written from either.
        const std::int64_t length = chunkLen < 0 ? -std::int64_t(chunkLen) : chunkLen;
        if (length > std::int64_t(kChunkSize) || length > in_.remaining())
            return damagedUnlessStopped(sink, beCannotReadArchive);
        readChunk(sink, chunkLen);
    }
    // Chunks still in flight are written in order; after a stop the rest are dropped.
    while (owner_.continue_ && pipeline_.hasPending())
        writeOldest(sink);
    pipeline_.discardPending();
}

void ArchiveReader::readChunk(Sink& sink, std::int32_t chunkLen) {
    const std::size_t length = std::size_t(chunkLen < 0 ? -std::int64_t(chunkLen) : chunkLen);
    // Skipped chunks are never read, but messages are still processed so the window keeps
    // repainting.
    if (!sink.inflate) {
        if (!in_.skip(std::int64_t(length)))
            damaged(beCannotReadArchive);
        owner_.processMessages();
        return;
    }
    ChunkSlot& slot = pipeline_.freeSlot();
    slot.inLength = length;
    // A compressed chunk goes to the input area to be inflated; a stored one is read straight into
    // the output area that writeOldest writes from.
    unsigned char* area = chunkLen > 0 ? slot.in.data() : slot.out.data();
    if (!in_.readBytes(area, length))
        return damagedUnlessStopped(sink, beCannotReadArchive);
    pipeline_.submit(chunkLen > 0 ? ChunkTask::Inflate : ChunkTask::Keep);
}

bool ArchiveReader::writeOldest(Sink& sink) {
    TBackupFile& o = owner_;
    const ChunkSlot& slot = pipeline_.waitOldest();
    const std::int32_t produced = slot.result;
    bool written = false;
    if (produced <= 0)
        o.fail(beCompressionError, o.currentFile_, "a compressed chunk is damaged");
    else if (sink.file && std::fwrite(slot.out.data(), 1, std::size_t(produced), sink.file) !=
                              std::size_t(produced))
        o.fail(beCannotReadFile, o.currentFile_, std::strerror(errno));
    else
        written = true;
    // The slot is released whether or not the write worked, so a failed chunk never holds up the
    // pipeline.
    pipeline_.releaseOldest();
    if (written) {
        // processed_ runs across all files of the run and is what progress is given.
        processed_ += std::uint64_t(produced);
        if (sink.info) {
            sink.info->size += std::uint64_t(produced);
            ++sink.info->chunks;
        }
        o.processMessages();
        o.progress(o.currentFile_, processed_);
    }
    // False once the run is stopped, which ends the chunk loop in readDataBlock.
    return o.continue_;
}

} // namespace quorvel::backup
