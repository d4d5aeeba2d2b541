#include "ArchivePaths.h"

#include "AnsiNames.h"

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

// `name` inside `folder` as the folder spells it: stored names are lower case, the files
// they came from may not be.
std::string existingSpelling(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error))
        return name;
    const std::string wanted = ansiLower(name);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (ansiLower(it->path().filename().string()) == wanted)
            return it->path().filename().string();
    return name;
}

fs::path joinBelow(fs::path base, const std::vector<std::string>& parts) {
    for (const auto& part : parts)
        base /= existingSpelling(base, part);
    return base;
}

} // namespace

std::string storedFilePart(std::string_view stored) {
    const auto cut = stored.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? stored : stored.substr(cut + 1));
}

std::optional<fs::path> restoreTarget(std::string_view stored, const fs::path& targetFolder,
                                      bool fullPath) {
    // A zero byte would cut the name short when the system sees it, past every check here.
    if (stored.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!targetFolder.empty() && !fullPath) {
        const std::string part = storedFilePart(stored);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        return targetFolder / existingSpelling(targetFolder, part);
    }
    if (hasDrive(stored)) {
#ifndef _WIN32
        if (targetFolder.empty())
            return std::nullopt; // a drive means nothing here
#endif
        stored.remove_prefix(2);
    }
    const auto parts = safeComponents(stored);
    if (!parts || parts->empty())
        return std::nullopt;
    if (!targetFolder.empty())
        return joinBelow(targetFolder, *parts);
    const bool absolute = !stored.empty() && isSeparator(stored.front());
    return joinBelow(absolute ? fs::path("/") : fs::path(), *parts);
}

std::string volumeDigits(int volume) {
    const int last = volume % 1000;
    return {char('0' + last / 100), char('0' + last / 10 % 10), char('0' + last % 10)};
}

fs::path volumeFileName(const fs::path& current, int volume) {
    fs::path name = current;
    name.replace_extension("." + volumeDigits(volume));
    return name;
}

} // namespace quorvel::backup
