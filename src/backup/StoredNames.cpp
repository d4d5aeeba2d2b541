/*
 * Settles the names a backup's collected files are stored under. A path that is not valid UTF-8
 * stops the check before any name is compared. Stored names held by more than one file are then
 * found in order. Without rename the first clash ends the check; with rename each later holder
 * gets a numbered name that is free among all stored names, including ones given here.
 */
#include "StoredNames.h"

#include "AnsiNames.h"

#include <unordered_map>
#include <unordered_set>

namespace quorvel::backup {

namespace {

// "c:\p\readme.txt" as "c:\p\readme~2.txt": the number goes before the file part's extension.
std::string numberedName(const std::string& stored, int number) {
    // With no separator, npos + 1 wraps to 0, so the whole name is the file part.
    const std::size_t filePart = stored.find_last_of("\\/") + 1;
    std::size_t dot = stored.rfind('.');
    // A dot in a folder part, or a leading dot as in ".profile", is no extension; the number then
    // goes at the end, giving ".profile~2".
    if (dot == std::string::npos || dot <= filePart)
        dot = stored.size();
    return stored.substr(0, dot) + "~" + std::to_string(number) + stored.substr(dot);
}

} // namespace

std::optional<StoredNameProblem>
settleStoredNames(std::vector<CollectedFile>& files, bool rename,
                  const std::function<void(const CollectedFile&)>& renamed) {
    for (const auto& file : files)
        if (!isValidUtf8(file.path.string()))
            return StoredNameProblem{file.path.string(),
                                     "the name is not valid UTF-8, so it cannot be stored"};
    std::unordered_set<std::string> taken;
    for (const auto& file : files)
        taken.insert(file.storedName);
    std::unordered_map<std::string, std::string> firstHolder; // stored name -> file
    for (auto& file : files) {
        const auto [holder, isFirst] = firstHolder.try_emplace(file.storedName, file.path.string());
        if (isFirst)
            continue;
        if (!rename)
            return StoredNameProblem{file.path.string(),
                                     "it would be stored under the same name as " + holder->second +
                                         " (" + fromAnsi(file.storedName) + ")"};
        // Numbers start at 2: if readme~2.txt is already taken, by another file or an earlier
        // renaming, readme~3.txt is tried, and so on.
        int number = 2;
        while (taken.contains(numberedName(file.storedName, number)))
            ++number;
        file.storedName = numberedName(file.storedName, number);
        taken.insert(file.storedName);
        // Recording the new name means a later file already stored as readme~2.txt now clashes
        // with it and is numbered in turn.
        firstHolder.emplace(file.storedName, file.path.string());
        if (renamed)
            renamed(file);
    }
    return std::nullopt;
}

} // namespace quorvel::backup
