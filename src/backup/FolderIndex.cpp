/*
 * Finds how a name is actually spelled in a folder, comparing names by the code page's lower case.
 * Each folder is listed once, on first use, and kept. Names created afterwards must be reported
 * through added(), or lookups will not see them.
 */
#include "FolderIndex.h"

#include "AnsiNames.h"

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

// Names compare as the code page's lower case, the way the archive's names were made.
std::string folded(const std::string& name) {
    return ansiLower(toAnsi(name));
}

} // namespace

void FolderIndex::Names::add(const std::string& name) {
    exact.insert(name);
    // try_emplace keeps the first spelling listed when two names fold to the same key.
    byFolded.try_emplace(folded(name), name);
}

FolderIndex::Names& FolderIndex::namesIn(const fs::path& folder) {
    const auto [it, inserted] = folders_.try_emplace(folder.lexically_normal().string());
    if (inserted) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            it->second.add(entry->path().filename().string());
        }
    }
    return it->second;
}

std::string FolderIndex::spelling(const fs::path& folder, const std::string& name) {
    const Names& names = namesIn(folder);
    // An exact match wins. Otherwise the folded match is used, and a name found neither way is
    // returned unchanged.
    if (names.exact.contains(name))
        return name;
    const auto found = names.byFolded.find(folded(name));
    return found == names.byFolded.end() ? name : found->second;
}

void FolderIndex::added(const fs::path& folder, const std::string& name) {
    namesIn(folder).add(name);
}

} // namespace quorvel::backup
