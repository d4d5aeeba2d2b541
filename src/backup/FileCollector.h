#pragma once

// Expands the list given to Backup into the files to store, in order.

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::backup {

struct CollectedFile {
    std::filesystem::path path; // the real name, to open the file by
    std::string storedName;     // full path in lower case, as 8-bit text
};

// Each entry is a file name or a pattern with '*' and '?' in its file part, matched without
// regard to case. An entry ending in " /s" also takes the same file part from every
// subfolder, depth first, subfolders before the folder's own files; hidden folders (a name
// starting with '.') and links to folders are not entered. Files already listed and the
// archive itself are left out.
std::vector<CollectedFile> collectFiles(const std::vector<std::string>& entries,
                                        const std::filesystem::path& archive);

// The first file the entries take in (as collectFiles expands them, the archive not left out)
// that is the archive or one of its volumes: the same file on disk, by device and inode,
// whatever its spelling or the links to it. Empty when there is none.
std::filesystem::path inputThatIsArchive(const std::vector<std::string>& entries,
                                         const std::filesystem::path& archive);

// The name a file is stored under: its absolute path in lower case, as 8-bit text.
std::string storedNameOf(const std::filesystem::path& path);

} // namespace quorvel::backup
