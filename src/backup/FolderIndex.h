#pragma once

// Finds names in folders without regard to case, as the archive's names need: stored names
// are lower case, the files they came from may not be. Each folder is read once and kept in
// a map, so a restore of many files into one folder takes linear time.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace quorvel::backup {

class FolderIndex {
public:
    // `name` as `folder` spells it (the name itself when the folder holds it exactly as
    // written), or `name` when the folder holds no such name.
    std::string spelling(const std::filesystem::path& folder, const std::string& name);
    // Records a name the restore created in `folder`.
    void added(const std::filesystem::path& folder, const std::string& name);

private:
    struct Names {
        std::unordered_set<std::string> exact;
        std::unordered_map<std::string, std::string> byFolded; // folded name -> real name
        void add(const std::string& name);
    };
    Names& namesIn(const std::filesystem::path& folder);

    std::unordered_map<std::string, Names> folders_;
};

} // namespace quorvel::backup
