/*
 * Carries out the archive tool's create, list, extract and test commands on a TBackupFile and
 * turns each outcome into an exit code. Each command makes a Session that owns the TBackupFile,
 * draws progress on a terminal and keeps the component's last error. Its finish() prints why an
 * operation failed. Reading commands first check that the archive is a regular file and treat a
 * missing volume as the end of the run. Creating writes under a reserved name, commits to the
 * archive's name only when complete, and removes the partial files otherwise.
 */
#include "ArchiveCommands.h"

#include "ShownText.h"
#include "backup/ArchiveFiles.h"
#include "backup/FileCollector.h"
#include "backup/TBackupFile.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace quorvel::archive_tool {

namespace fs = std::filesystem;
using namespace quorvel::backup;

namespace {

// Wires the component's callbacks to the terminal and remembers what went wrong.
class Session {
public:
    explicit Session(std::string archive) : archive_(std::move(archive)) {
        // Progress is drawn only when stderr is a terminal; redirected output gets no progress
        // lines.
        if (isatty(STDERR_FILENO)) {
            // Redrawn only when the percent or the name changes; the carriage return and
            // clear-line escape overwrite the previous line in place. The cancel flag is never
            // set, so progress never stops the run.
            file.OnProgress = [this](const std::string& name, int percent, bool&) {
                if (percent != lastPercent_ || name != lastName_)
                    std::fprintf(stderr, "\r\033[K%3d%% %s", percent, shownText(name).c_str());
                lastPercent_ = percent;
                lastName_ = name;
            };
        }
        // Only the latest error text is kept; the code is ignored.
        file.OnError = [this](std::int32_t, const std::string& text) { error_ = text; };
    }

    // Reading: a volume must already be there; a missing one ends the run.
    void expectVolumesOnDisk() { file.OnNeedDisk = volumesOnDisk(archive_, &missing_); }

    // The exit code for an operation that answered ok; prints why it failed.
    int finish(bool ok) {
        // lastPercent_ is still -1 when no progress was drawn, and then there is no line to clear.
        if (lastPercent_ >= 0)
            std::fputs("\r\033[K", stderr);
        if (ok)
            return exitOk;
        // A missing volume explains the failure ahead of any error text; with neither, the
        // operation stopped without a reason. The comma operator prints first, then yields the
        // code.
        if (!missing_.empty())
            return complain(missing_), exitMissing;
        if (error_.empty())
            return complain("stopped"), exitFailed;
        // The failing file and the reason frame the error text when present, as file: error
        // (reason).
        const std::string& where = file.ErrorFile();
        const std::string& reason = file.ErrorReason();
        complain((where.empty() ? "" : where + ": ") + error_ +
                 (reason.empty() ? "" : " (" + reason + ")"));
        return exitFailed;
    }

    int damaged(const EBackupError& error) {
        // Called only to clear the progress line; its code is discarded, since a thrown
        // EBackupError always gives exitFailed.
        finish(true);
        complain(std::string(error.what()) + " (damaged, or not a backup archive)");
        return exitFailed;
    }

    // Names in the text may come from the archive: they are shown with controls escaped.
    void complain(const std::string& text) const {
        std::fprintf(stderr, "quorvel-archive: %s: %s\n", shownText(archive_).c_str(),
                     shownText(text).c_str());
    }

    // Public so the commands set options and callbacks on it directly.
    TBackupFile file;

private:
    std::string archive_;
    std::string error_;
    std::string missing_;
    std::string lastName_;
    // -1 until progress is first drawn.
    int lastPercent_ = -1;
};

bool archiveExists(const std::string& archive) {
    // The error_code overload returns false instead of throwing; a folder, or anything else that
    // is not a regular file, counts as no archive.
    std::error_code error;
    if (fs::is_regular_file(archive, error))
        return true;
    std::fprintf(stderr, "quorvel-archive: no such archive: %s\n", archive.c_str());
    return false;
}

std::string dosDateText(std::int32_t dosDateTime) {
    // The packed DOS layout: years since 1980 in the top seven bits, then month, day, hour and
    // minute. Seconds sit in two-second steps in the lowest five bits, so 15 there prints as 30.
    const auto u = static_cast<std::uint32_t>(dosDateTime);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (u >> 25),
                  u >> 21 & 0x0f, u >> 16 & 0x1f, u >> 11 & 0x1f, u >> 5 & 0x3f, (u & 0x1f) * 2);
    return text;
}

// Reads the whole archive; false with the exit code in `code` when that failed.
bool readAll(Session& session, const std::string& archive, std::vector<TArchiveEntryInfo>& entries,
             int& code) {
    session.expectVolumesOnDisk();
    try {
        // Test reads the archive and fills `entries`; a thrown EBackupError is reported as damaged
        // or not an archive.
        code = session.finish(session.file.Test(archive, &entries));
    } catch (const EBackupError& error) {
        code = session.damaged(error);
    }
    return code == exitOk;
}

} // namespace

int createArchive(const std::string& archive, const std::vector<std::string>& files,
                  const CreateOptions& options) {
    static const std::map<std::string, TCompressionLevel> levels = {
        {"fastest", TCompressionLevel::clFastest},
        {"none", TCompressionLevel::clNone},
        {"default", TCompressionLevel::clDefault},
        {"max", TCompressionLevel::clMax}};
    // An unknown level is refused before any file is looked at.
    const auto level = levels.find(options.level);
    if (level == levels.end()) {
        std::fprintf(stderr, "quorvel-archive: unknown level %s\n", options.level.c_str());
        return exitUsage;
    }
    std::vector<std::string> entries;
    for (const auto& name : files) {
        std::error_code error;
        if (fs::is_directory(name, error)) {
            entries.push_back((fs::path(name) / "*").string() + " /s");
        } else if (name.find_first_of("*?") != std::string::npos || fs::exists(name, error)) {
            entries.push_back(name);
        } else {
            std::fprintf(stderr, "quorvel-archive: no such file or folder: %s\n", name.c_str());
            return exitMissing;
        }
    }
    // Writing the archive over a file it is to store would lose that file.
    if (const fs::path input = inputThatIsArchive(entries, archive); !input.empty()) {
        std::fprintf(stderr, "quorvel-archive: %s is the archive itself (%s)\n",
                     shownText(input.string()).c_str(), shownText(archive).c_str());
        return exitUsage;
    }
    // Written under a name of its own and renamed when complete: a failed run (a full disk)
    // leaves the archive that was there, and never a cut one under its name.
    std::string reason;
    const ReservedArchive reserved = reserveArchiveName(archive, &reason);
    const fs::path& written = reserved.path();
    if (written.empty()) {
        std::fprintf(stderr, "quorvel-archive: the archive cannot be written: %s\n",
                     shownText(reason).c_str());
        return exitFailed;
    }
    Session session(archive);
    session.file.RenameCollidingNames = options.renameCollisions;
    session.file.OnStoredRenamed = [](const std::string& file, const std::string& stored) {
        std::fprintf(stderr, "quorvel-archive: %s: stored as %s, since another file has its name\n",
                     shownText(file).c_str(), shownText(stored).c_str());
    };
    session.file.CompressionLevel = level->second;
    // volumeSize is handed over as MaxSize, converted to a 32-bit int.
    session.file.MaxSize = static_cast<std::int32_t>(options.volumeSize);
    session.file.BackupTitle = options.title;
    const bool complete = session.file.Backup(entries, written.string());
    // Success needs both a complete backup and the commit to the archive's name.
    if (complete && commitArchive(written, archive, &reason))
        return session.finish(true);
    // A complete backup that could not be committed reports the commit's reason; an incomplete one
    // reports through finish.
    const int code = complete ? (session.complain(reason), exitFailed) : session.finish(false);
    // After either failure the reserved files are removed. Any that remain are named, and the exit
    // code stays that of the failure.
    if (std::string left; !removeArchiveFiles(written, &left))
        session.complain("the unfinished archive stays: " + left);
    return code;
}

int listArchive(const std::string& archive) {
    if (!archiveExists(archive))
        return exitMissing;
    Session session(archive);
    std::vector<TArchiveEntryInfo> entries;
    int code = exitOk;
    // The result is not checked: whatever entries Test left are still listed, and the failure code
    // is returned after the listing.
    readAll(session, archive, entries, code);
    std::printf("%-19s %12s %6s %7s  %s\n", "Date", "Size", "Chunks", "Volumes", "Name");
    for (const auto& entry : entries) {
        // One volume prints as its number, a span as first-last, e.g. 2-4.
        const std::string volumes =
            entry.firstVolume == entry.lastVolume
                ? std::to_string(entry.firstVolume)
                : std::to_string(entry.firstVolume) + "-" + std::to_string(entry.lastVolume);
        std::printf("%-19s %12llu %6u %7s  %s\n", dosDateText(entry.fileDate).c_str(),
                    static_cast<unsigned long long>(entry.size), entry.chunks, volumes.c_str(),
                    shownText(entry.storedName).c_str());
    }
    // DiskNumber after the read is printed as the number of volumes.
    std::printf("%zu entries, %d volume(s)\n", entries.size(), session.file.DiskNumber());
    return code;
}

int extractArchive(const std::string& archive, const std::string& folder,
                   const ExtractOptions& options) {
    static const std::map<std::string, TRestoreMode> modes = {
        {"all", TRestoreMode::rmAll},
        {"no-overwrite", TRestoreMode::rmNoOverwrite},
        {"newer", TRestoreMode::rmNewer},
        {"existing", TRestoreMode::rmExisting},
        {"existing-newer", TRestoreMode::rmExistingNewer}};
    const auto mode = modes.find(options.mode);
    if (mode == modes.end()) {
        std::fprintf(stderr, "quorvel-archive: unknown mode %s\n", options.mode.c_str());
        return exitUsage;
    }
    if (!archiveExists(archive))
        return exitMissing;
    Session session(archive);
    session.expectVolumesOnDisk();
    session.file.RestoreMode = mode->second;
    session.file.RestoreFullPath = options.fullPaths;
    // Without a folder the files land in the current folder by their names.
    try {
        // An empty folder becomes ".", the current folder.
        return session.finish(session.file.Restore(archive, folder.empty() ? "." : folder));
    } catch (const EBackupError& error) {
        return session.damaged(error);
    }
}

int testArchive(const std::string& archive) {
    if (!archiveExists(archive))
        return exitMissing;
    Session session(archive);
    std::vector<TArchiveEntryInfo> entries;
    int code = exitOk;
    if (!readAll(session, archive, entries, code))
        return code;
    // Summed in unsigned long long, wider than the per-entry count, so many entries' chunks fit.
    unsigned long long chunks = 0;
    for (const auto& entry : entries)
        chunks += entry.chunks;
    std::printf("%s: OK, %zu entries, %llu chunks, %d volume(s)\n", archive.c_str(), entries.size(),
                chunks, session.file.DiskNumber());
    return exitOk;
}

} // namespace quorvel::archive_tool
