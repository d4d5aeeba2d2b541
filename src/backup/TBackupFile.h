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
    // Lets the user interface handle pending events between chunks.
    std::function<void()> OnProcessMessages;
    // The volume prompt when OnNeedDisk is not set: shows the text with OK and Cancel and
    // answers whether OK was pressed. Without it a backup goes on and a restore goes on only
    // when the volume file is there.
    std::function<bool(const std::string& text)> OnVolumePrompt;
    // The error box when OnError is not set (caption "Error", error icon, OK).
    std::function<void(const std::string& text)> OnErrorBox;

    bool Backup(const std::vector<std::string>& files, const std::string& archive);
    // Throws EBackupError when the archive's structure cannot be read.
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

private:
    friend class ArchiveWriter;
    friend class ArchiveReader;

    void fail(std::int32_t code);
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
};

} // namespace quorvel::backup
