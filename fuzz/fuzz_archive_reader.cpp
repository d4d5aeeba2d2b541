// Feeds arbitrary bytes to the archive reader: as an archive, optionally followed by a second
// volume (after the separator below), read by Test and by Restore into a scratch folder.
// The last byte chooses the options: bit 0 RestoreFullPath, bits 1-2 the number of worker
// threads (0 to 3), so the threaded read path is fuzzed too.
// Any crash, sanitizer report, unexpected exception, file written outside the target
// folder, temporary file left behind, or a restore that succeeds where the test failed is
// a finding.

#include "TBackupFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quorvel::backup;

namespace {

constexpr std::string_view kVolumeSeparator = "--VOL2--";

const fs::path& scratch() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(getpid()));
        fs::create_directories(path / "box" / "target");
        return path;
    }();
    return folder;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
}

bool runReader(TBackupFile& file, bool restore, const fs::path& archive, const fs::path& target) {
    try {
        return restore ? file.Restore(archive.string(), target.string())
                       : file.Test(archive.string());
    } catch (const EBackupError&) {
        return false;
    }
}

// Restored files replace their targets whole: no temporary file (named after this process)
// may stay behind.
bool holdsTemporaryFiles(const fs::path& folder) {
    const std::string prefix = ".qvr-" + std::to_string(getpid()) + "-";
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path box = scratch() / "box";
    const fs::path target = box / "target";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto split = bytes.find(kVolumeSeparator);
    const std::size_t firstSize = split == std::string_view::npos ? size : split;
    writeFile(box / "a.bak", data, firstSize);
    if (split != std::string_view::npos)
        writeFile(box / "a.002", data + split + kVolumeSeparator.size(),
                  size - split - kVolumeSeparator.size());

    const std::uint8_t options = size > 0 ? data[size - 1] : 0;
    TBackupFile file;
    file.Threads = (options >> 1) & 3;
    file.SyncRestoredFiles = false; // the scratch folder need not reach the disk
    file.OnNeedDisk = [&](std::uint16_t disk, bool& continueWork) {
        continueWork = disk == 2 && fs::exists(box / "a.002");
    };
    const bool tested = runReader(file, false, box / "a.bak", target);
    file.RestoreFullPath = options & 1;
    const bool restored = runReader(file, true, box / "a.bak", target);
    // Restore inflates what Test inflates (all but the file-ID list, which it skips) and
    // refuses every name Test refuses.
    if (restored && !tested && bytes.find("FILE:LIST") == std::string_view::npos)
        std::abort();
    // (An archive may name a file like a temporary one; then the check says nothing.)
    if (holdsTemporaryFiles(target) && bytes.find(".qvr-") == std::string_view::npos)
        std::abort();

    for (const auto& entry : fs::directory_iterator(scratch()))
        if (entry.path().filename() != "box")
            std::abort();
    for (const auto& entry : fs::directory_iterator(box)) {
        const auto name = entry.path().filename();
        if (name != "target" && name != "a.bak" && name != "a.002")
            std::abort(); // something was written outside the target folder
    }
    fs::remove_all(target);
    fs::create_directory(target);
    fs::remove(box / "a.002");
    return 0;
}
