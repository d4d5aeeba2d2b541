/*
 * Expands Backup's entries into files. It lists folders, matches each file name against the
 * entry's wildcard part, and recurses into subfolders for entries marked recursive. One Collector
 * holds the state across all entries of a call: the normalized archive path to leave out, the
 * paths already taken, and the files in order. Folder listings are sorted by path, so the order
 * depends only on the names on disk. inputThatIsArchive runs the same expansion with nothing left
 * out and checks each result against the archive's volumes.
 */
#include "FileCollector.h"

#include "AnsiNames.h"
#include "ArchiveFiles.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecursiveMark = "/s";

// Greedy matching that backtracks to the last '*': on a mismatch the star takes one more character
// of the name, and matching resumes after it. Example: "*.db" against "a.db": the star first takes
// nothing and '.' fails on 'a', so the star takes "a" and ".db" matches the rest.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty rest, so "db*" also takes "db".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<fs::directory_entry> sortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // A folder that cannot be read, or an error partway through, leaves only the entries read so
    // far, and no failure is reported.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path() < b.path(); });
    return entries;
}

bool isEnterableFolder(const fs::directory_entry& entry) {
    std::error_code error;
    // is_directory follows links, so the link check is what keeps links to folders from being
    // entered.
    return entry.is_directory(error) && !entry.is_symlink(error) &&
           entry.path().filename().string().front() != '.';
}

class Collector {
public:
    // An empty archive leaves nothing out.
    explicit Collector(const fs::path& archive)
        : archive_(archive.empty() ? fs::path() : fs::absolute(archive).lexically_normal()) {}

    void addEntry(std::string entry) {
        bool recursive = false;
        // The mark must stand apart at the end: "/s" also begins many paths here.
        if (entry.size() > kRecursiveMark.size() && entry.ends_with(kRecursiveMark) &&
            std::isspace(static_cast<unsigned char>(entry[entry.size() - 3]))) {
            entry.resize(entry.size() - kRecursiveMark.size());
            while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
                entry.pop_back();
            recursive = true;
        }
        const fs::path path = fs::absolute(fs::path(entry)).lexically_normal();
        // The last path part is the pattern, and the folder before it is the one listed.
        addMatches(path.parent_path(), path.filename().string(), recursive);
    }

    std::vector<CollectedFile> take() { return std::move(files_); }

private:
    void addMatches(const fs::path& folder, const std::string& pattern, bool recursive) {
        const auto entries = sortedEntries(folder);
        // Subfolders are walked first, so their files come before this folder's own.
        if (recursive)
            for (const auto& entry : entries)
                if (isEnterableFolder(entry))
                    addMatches(entry.path(), pattern, true);
        for (const auto& entry : entries) {
            std::error_code error;
            if (entry.is_regular_file(error) &&
                wildcardMatch(pattern, entry.path().filename().string()))
                addFile(entry.path());
        }
    }

    void addFile(const fs::path& path) {
        std::error_code error;
        // Equivalence catches the archive under another spelling or through a link. When
        // equivalent reports an error it yields false, and only the plain comparison applies.
        const bool isArchive =
            !archive_.empty() && (path == archive_ || fs::equivalent(path, archive_, error));
        // seen_ compares normalized spellings, so the same path reached by two entries is stored
        // once.
        if (isArchive || !seen_.insert(path).second)
            return;
        files_.push_back({path, storedNameOf(path)});
    }

    fs::path archive_;
    std::set<fs::path> seen_;
    std::vector<CollectedFile> files_;
};

} // namespace

std::string storedNameOf(const fs::path& path) {
    return ansiLower(toAnsi(fs::absolute(path).lexically_normal().string()));
}

std::vector<CollectedFile> collectFiles(const std::vector<std::string>& entries,
                                        const fs::path& archive) {
    Collector collector(archive);
    for (const auto& entry : entries)
        collector.addEntry(entry);
    return collector.take();
}

fs::path inputThatIsArchive(const std::vector<std::string>& entries, const fs::path& archive) {
    const std::vector<fs::path> volumes = archiveFiles(archive);
    // No archive is given, so the archive's own files stay in the list to be found below.
    Collector collector({});
    for (const auto& entry : entries)
        collector.addEntry(entry);
    for (const CollectedFile& file : collector.take()) {
        for (const fs::path& volume : volumes) {
            std::error_code error;
            if (fs::equivalent(file.path, volume, error))
                return file.path;
        }
    }
    return {};
}

} // namespace quorvel::backup
