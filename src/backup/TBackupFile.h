#pragma once

// The backup archive component: packs files into one compressed archive, optionally split
// into volumes, and unpacks such archives. Events and user prompts are callbacks, so the
// component needs no user interface of its own.

#include "BackupErrors.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::backup {

enum class TBackupMode { bmAll, bmIncremental };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

// What a read of the whole archive found about one stored file (Test).
struct TArchiveEntryInfo {
    std::string storedName; // as this system's text
    std::int32_t fileDate = 0;
    std::uint64_t size = 0;
    std::uint32_t chunks = 0;
    int firstVolume = 1;
    int lastVolume = 1;
};

class TBackupFile {
public:
    TBackupFile();

    static std::string Version();

    std::string BackupTitle;
    TCompressionLevel CompressionLevel = TCompressionLevel::clMax;
    TRestoreMode RestoreMode = TRestoreMode::rmAll;
    std::int32_t MaxSize;
    // This system keeps no archive attribute, so there is no attribute to clear: the
    // property is kept for callers and archives of the other platform and acts on nothing.
    bool SetArchiveFlag = true;
    bool RestoreFullPath = false;
    bool SaveFileID = true;
    // Restore puts what it restored on disk with one sync of the file system at the end
    // before it answers; a caller restoring into scratch space may do without.
    bool SyncRestoredFiles = true;
    // Backup: when two listed files would be stored under one name (names differ only in
    // case, or in characters the 8-bit code page lacks), store the later one under a
    // distinct name and tell OnStoredRenamed, instead of refusing the whole set.
    bool RenameCollidingNames = false;
    // Worker threads that compress and inflate chunks beside the caller, which helps while it
    // waits (default: one less than the cores); 0 works on the caller's thread alone.
    // The archive's bytes do not depend on it.
    unsigned Threads;

    TBackupMode BackupMode() const { return backupMode_; }
    // bmIncremental would store only files whose archive attribute is set. This system has
    // no such attribute, so every listed file is stored, as with bmAll.
    void SetBackupMode(TBackupMode mode);

    std::function<void(const std::string& fileName, int percent, bool& continueWork)> OnProgress;
    std::function<void(std::uint16_t diskId, bool& continueWork)> OnNeedDisk;
    std::function<void(std::string& fileName, std::int32_t fileDate, bool& doRestore)>
        OnRestoreFile;
    std::function<void(std::string& fileName, std::FILE* stream)> OnFileRestored;
    std::function<void(std::int32_t error, const std::string& errorText)> OnError;
    // Backup with RenameCollidingNames: the file and the name it is stored under instead.
    std::function<void(const std::string& fileName, const std::string& storedName)> OnStoredRenamed;
    // Backup: before the files are stored, may change the path a file is stored under (its
    // own full path by default), e.g. to store a copy under the name of its original.
    std::function<void(const std::string& fileName, std::string& storedPath)> OnStoreFile;
    // Lets the user interface handle pending events between chunks.
    std::function<void()> OnProcessMessages;
    // The volume prompt when OnNeedDisk is not set: shows the text with OK and Cancel and
    // answers whether OK was pressed. Without it a backup goes on and a restore goes on only
    // when the volume file is there.
    std::function<bool(const std::string& text)> OnVolumePrompt;
    // The error box when OnError is not set (caption "Error", error icon, OK); the text names
    // the file and the problem below the error text.
    std::function<void(const std::string& text)> OnErrorBox;

    // Refuses, writing nothing, a set in which two files would be stored under one name
    // (unless RenameCollidingNames) or a name that is not valid UTF-8.
    bool Backup(const std::vector<std::string>& files, const std::string& archive);
    // Each file is written to a temporary file beside its target and renamed over it only
    // when all its data was read and checked, so a failed restore leaves the old file as it
    // was. Never writes over the archive or its volumes, nor through links below the target
    // folder. Throws EBackupError when the archive's structure cannot be read.
    bool Restore(const std::string& archive, const std::string& targetFolder);
    // Reads every entry and chunk and inflates every stream without writing anything; fills
    // entries when given. Throws EBackupError like Restore.
    bool Test(const std::string& archive, std::vector<TArchiveEntryInfo>* entries = nullptr);

    std::int32_t TotalSize() const { return totalSize_; }
    std::int32_t FileCount() const { return fileCount_; }
    std::int32_t ErrorCode() const { return errorCode_; }
    int FilesDone() const { return filesDone_; }
    int DiskNumber() const { return diskNumber_; }
    bool Busy() const { return busy_; }
    const std::string& CurrentFile() const { return currentFile_; }
    // The file the last operation's error concerns, and what went wrong with it beyond the
    // error text (the system's reason, say); empty when there was no error.
    const std::string& ErrorFile() const { return errorFile_; }
    const std::string& ErrorReason() const { return errorReason_; }
    // The volume the last restore or test stopped at because it was missing and nobody
    // brought it (no prompt, or the prompt was cancelled); empty otherwise.
    const std::string& MissingVolume() const { return missingVolume_; }

private:
    friend class ArchiveWriter;
    friend class ArchiveReader;

    void fail(std::int32_t code);
    void fail(std::int32_t code, const std::string& file, const std::string& reason);
    void clearError();
    void progress(const std::string& fileName, std::uint64_t done);
    void processMessages();
    bool askForVolume(int volume, bool answerWithoutPrompt);
    void reportError();

    TBackupMode backupMode_ = TBackupMode::bmAll;
    std::int32_t totalSize_ = 0;
    std::int32_t fileCount_ = 0;
    std::int32_t errorCode_ = 0;
    int filesDone_ = 0;
    int diskNumber_ = 1;
    bool busy_ = false;
    bool continue_ = true;
    std::string currentFile_;
    std::string errorFile_;
    std::string errorReason_;
    std::string missingVolume_;
};

} // namespace quorvel::backup
