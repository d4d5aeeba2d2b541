/*
 * Holds the state that the archive writer and reader share with the caller, and routes their
 * requests to the caller's callbacks. Backup, Restore and Test each hand the component to a fresh
 * ArchiveWriter or ArchiveReader. As friends, these update its counters and call fail, progress,
 * askForVolume and reportError while they run. fail records the error and clears the continue
 * flag, which progress passes by reference to OnProgress, so a recorded failure also tells the
 * callback to stop.
 */
#include "TBackupFile.h"

#include "ArchiveFormat.h"
#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "ChunkPipeline.h"

#include <algorithm>

namespace quorvel::backup {

TBackupFile::TBackupFile() : MaxSize(kDefaultMaxSize), Threads(ChunkPipeline::defaultThreads()) {}

std::string TBackupFile::Version() {
    return std::string(kVersion);
}

void TBackupFile::SetBackupMode(TBackupMode mode) {
    backupMode_ = mode;
    // Switching back to bmAll does not clear SetArchiveFlag again.
    if (mode == TBackupMode::bmIncremental)
        SetArchiveFlag = true;
}

bool TBackupFile::Backup(const std::vector<std::string>& files, const std::string& archive) {
    return ArchiveWriter(*this).run(files, archive);
}

bool TBackupFile::Restore(const std::string& archive, const std::string& targetFolder) {
    // No entry list is wanted here, so none is passed.
    return ArchiveReader(*this, ArchiveReader::Mode::Restore).run(archive, targetFolder, nullptr);
}

bool TBackupFile::Test(const std::string& archive, std::vector<TArchiveEntryInfo>* entries) {
    // Test writes nothing, so it gets an empty target folder.
    return ArchiveReader(*this, ArchiveReader::Mode::Test).run(archive, {}, entries);
}

void TBackupFile::fail(std::int32_t code) {
    // The short form charges the error to the file in progress and gives no reason.
    fail(code, currentFile_, {});
}

void TBackupFile::fail(std::int32_t code, const std::string& file, const std::string& reason) {
    errorCode_ = code;
    errorFile_ = file;
    errorReason_ = reason;
    // With continue_ cleared, the next OnProgress call receives false for continueWork.
    continue_ = false;
}

// Leaves continue_ as it is, so a stop that fail asked for still holds.
void TBackupFile::clearError() {
    errorCode_ = beNone;
    errorFile_.clear();
    errorReason_.clear();
}

void TBackupFile::progress(const std::string& fileName, std::uint64_t done) {
    if (!OnProgress)
        return;
    // TotalSize is a 32-bit sum that may have wrapped or be damaged; the percentage stays
    // within 0..100 whatever it holds.
    const auto total = static_cast<std::uint32_t>(totalSize_);
    // The product is taken in 64 bits and capped. For example, done 50 of total 200 gives 25, and
    // done 300 of total 200 gives 100. A zero total reports 100 rather than dividing.
    const int percent = total == 0 ? 100 : int(std::min<std::uint64_t>(100, done * 100 / total));
    OnProgress(fileName, percent, continue_);
}

void TBackupFile::processMessages() {
    if (OnProcessMessages)
        OnProcessMessages();
}

bool TBackupFile::askForVolume(int volume, bool answerWithoutPrompt) {
    // OnNeedDisk wins over OnVolumePrompt, which wins over the fallback answer. A handler that
    // leaves answer untouched agrees, since it starts as true.
    bool answer = true;
    if (OnNeedDisk)
        OnNeedDisk(static_cast<std::uint16_t>(volume), answer);
    else if (OnVolumePrompt)
        answer = OnVolumePrompt("Please insert disk " + std::to_string(volume) +
                                " and click OK to continue.");
    else
        answer = answerWithoutPrompt;
    return answer;
}

void TBackupFile::reportError() {
    if (errorCode_ == beNone)
        return;
    // Only one of OnError and OnErrorBox is called. OnError gets the code and text but not the
    // file or reason.
    const std::string text = backupErrorText(errorCode_);
    if (OnError) {
        OnError(errorCode_, text);
    } else if (OnErrorBox) {
        // The detail joins the file and reason with ": " when both are set. For example, file
        // "a.txt" and reason "denied" give the text, a line break, then "a.txt: denied". With
        // neither set, the box shows the text alone.
        std::string detail = errorFile_;
        if (!errorReason_.empty())
            detail += (detail.empty() ? "" : ": ") + errorReason_;
        OnErrorBox(detail.empty() ? text : text + "\n" + detail);
    }
}

} // namespace quorvel::backup
