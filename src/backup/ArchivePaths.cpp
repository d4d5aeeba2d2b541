/*
 * Decides where a stored name from the archive may be restored, and builds the names of volume
 * files. restoreTarget first refuses what unsafeNameReason refuses. It then keeps only the file
 * part below the target folder, or rebuilds the stored path from safeComponents without its drive
 * or leading separators. FolderIndex gives each part the spelling already on disk.
 */
#include "ArchivePaths.h"

#include "AnsiNames.h"

#include <algorithm>
#include <vector>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool hasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// The components of a name split at both separators, without empty and "." parts; nullopt
// when a component climbs ("..").
std::optional<std::vector<std::string>> safeComponents(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= visits the empty part after a trailing separator; for example "./a//b" gives {a, b},
    // while "a/../b" gives nullopt at the ".." part.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

fs::path joinBelow(fs::path base, const std::vector<std::string>& parts, FolderIndex& names) {
    for (const auto& part : parts)
        base /= names.spelling(base, part);
    return base;
}

} // namespace

std::string storedFilePart(std::string_view stored) {
    const auto cut = stored.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? stored : stored.substr(cut + 1));
}

std::string unsafeNameReason(std::string_view stored) {
    // A zero byte would cut the name short when the system sees it, past every check here.
    if (stored.find('\0') != std::string_view::npos)
        return "the stored name holds a zero byte";
    if (!safeComponents(stored))
        return "the stored name climbs with \"..\"";
    const std::string part = storedFilePart(stored);
    // With a drive and no separator, as in "C:" or "C:x", the file part still holds the drive, so
    // the name is refused.
    if (part.empty() || part == "." || (hasDrive(stored) && part.size() == stored.size()))
        return "the stored name names no file";
    return {};
}

std::optional<fs::path> restoreTarget(std::string_view stored, const fs::path& targetFolder,
                                      bool fullPath, FolderIndex& names, std::string& reason) {
    reason = unsafeNameReason(stored);
    if (!reason.empty())
        return std::nullopt;
    // Without fullPath only the file part is kept: "D:/docs/a.txt" restores to targetFolder/a.txt.
    if (!targetFolder.empty() && !fullPath)
        return targetFolder / names.spelling(targetFolder, storedFilePart(stored));
    const bool computerName =
        stored.size() >= 2 && isSeparator(stored[0]) && isSeparator(stored[1]);
    if (targetFolder.empty() && (hasDrive(stored) || computerName)) {
#ifndef _WIN32
        reason = "the stored name names a drive or another computer; give a target folder";
        return std::nullopt;
#endif
    }
    // Parts cannot be nullopt below, since unsafeNameReason already refused "..". Leading
    // separators become empty parts that are dropped: "C:/x/y" gives x/y and "//pc/x" gives pc/x.
    if (hasDrive(stored))
        stored.remove_prefix(2);
    const auto parts = safeComponents(stored);
    if (!targetFolder.empty())
        return joinBelow(targetFolder, *parts, names);
    // Without a target folder, a leading separator keeps the name rooted at /; otherwise it stays
    // relative to the working folder.
    const bool absolute = !stored.empty() && isSeparator(stored.front());
    return joinBelow(absolute ? fs::path("/") : fs::path(), *parts, names);
}

bool isArchiveVolume(const fs::path& archive, const fs::path& target) {
    const auto folded = [](const fs::path& name) { return ansiLower(toAnsi(name.string())); };
    const std::string name = folded(target.filename());
    const std::string stem = folded(archive.stem());
    // For example, archive "Back.arc" has stem "back". "BACK.002" folds to "back.002", which is
    // eight characters: the stem, a dot and three digits. So it counts as a volume.
    const bool volumeName =
        name == folded(archive.filename()) ||
        (name.size() == stem.size() + 4 && name.starts_with(stem) && name[stem.size()] == '.' &&
         std::all_of(name.end() - 3, name.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (!volumeName)
        return false;
    const auto folderOf = [](const fs::path& path) {
        return path.has_parent_path() ? path.parent_path() : fs::path(".");
    };
    std::error_code error;
    // A bare name means the working folder; an error from equivalent, such as a folder that does
    // not exist, answers false.
    return fs::equivalent(folderOf(archive), folderOf(target), error);
}

std::string volumeDigits(int volume) {
    // Only the last three digits are used: volume 1002 gives "002".
    const int last = volume % 1000;
    return {char('0' + last / 100), char('0' + last / 10 % 10), char('0' + last % 10)};
}

fs::path volumeFileName(const fs::path& current, int volume) {
    fs::path name = current;
    name.replace_extension("." + volumeDigits(volume));
    return name;
}

} // namespace quorvel::backup
