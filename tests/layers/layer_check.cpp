// Reads the #include lines of src/ and reports every include that breaks the layers:
// - a core file (a library named *_core, the data layer, the archive format) includes a
//   widget header or a header of a library with windows;
// - a subsystem includes a header of another subsystem's dialog library other than its
//   commands face (a header named *Commands.h);
// - a file outside src/app includes src/app;
// - folders include each other, directly or round a circle.
// Usage: layer_check SRC_DIR QT_INCLUDE_DIR...; the Qt include folders named QtWidgets or
// QtPrintSupport hold the widget headers. Prints one line per fault; exit code 1 on any.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders every subsystem builds on, and the top that builds on all of them.
const std::set<std::string> floorFolders = {"data", "ui"};
const std::string appFolder = "app";

struct Include {
    std::string file; // the including file, relative to src/
    int line = 0;
    std::string target; // as written between the quotes or brackets
    bool quoted = false;
};

struct Library {
    std::string name;
    bool core = false;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data layer and the archive format are cores without the suffix.
bool isCoreName(const std::string& name) {
    return name.ends_with("_core") || name == "quorvel_data" || name == "quorvel_backup";
}

// The libraries a folder's CMakeLists.txt builds and the sources each one lists.
class Folder {
public:
    explicit Folder(const fs::path& dir) {
        const std::string text = readFile(dir / "CMakeLists.txt");
        static const std::regex block(R"((add_library|add_executable)\s*\(([^)]*)\))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), block);
             it != std::sregex_iterator(); ++it) {
            std::istringstream words((*it)[2].str());
            Library library;
            words >> library.name;
            library.core = (*it)[1] == "add_library" && isCoreName(library.name);
            m_libraries.push_back(library);
            for (std::string word; words >> word;)
                if (word.ends_with(".cpp"))
                    m_sourceOwner[word.substr(0, word.size() - 4)] = m_libraries.size() - 1;
        }
    }

    // The library a file belongs to: its own, or its .cpp's for a header; a header without
    // a source goes with the folder's core when there is one.
    const Library* libraryOf(const std::string& fileName) const {
        const std::string stem = fs::path(fileName).stem().string();
        if (const auto owner = m_sourceOwner.find(stem); owner != m_sourceOwner.end())
            return &m_libraries[owner->second];
        const auto core = std::find_if(m_libraries.begin(), m_libraries.end(),
                                       [](const Library& l) { return l.core; });
        if (core != m_libraries.end())
            return &*core;
        return m_libraries.empty() ? nullptr : &m_libraries.front();
    }

private:
    std::vector<Library> m_libraries;
    std::map<std::string, std::size_t> m_sourceOwner;
};

std::vector<Include> includesOf(const fs::path& src, const fs::path& file) {
    static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        std::smatch match;
        if (std::regex_search(text, match, line))
            found.push_back({fs::relative(file, src).generic_string(), number, match[2].str(),
                             match[1] == "\""});
    }
    return found;
}

class LayerCheck {
public:
    LayerCheck(fs::path src, const std::vector<fs::path>& qtIncludes) : m_src(std::move(src)) {
        for (const fs::path& dir : qtIncludes) {
            const std::string module = dir.filename().string();
            if (module == "QtWidgets" || module == "QtPrintSupport")
                m_widgetDirs.push_back(dir);
        }
        for (const auto& entry : fs::directory_iterator(m_src))
            if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt"))
                m_folders.emplace(entry.path().filename().string(), Folder(entry.path()));
    }

    int run() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_src)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            for (const Include& include : includesOf(m_src, file))
                check(include);
        reportCircles();
        return m_faults == 0 ? 0 : 1;
    }

private:
    static std::string folderOf(const std::string& relative) {
        return relative.substr(0, relative.find('/'));
    }

    bool isWidgetHeader(const std::string& target) const {
        if (target.starts_with("QtWidgets/") || target.starts_with("QtPrintSupport/"))
            return true;
        return std::any_of(m_widgetDirs.begin(), m_widgetDirs.end(),
                           [&](const fs::path& dir) { return fs::exists(dir / target); });
    }

    const Library* libraryOf(const std::string& relative) const {
        const auto folder = m_folders.find(folderOf(relative));
        return folder == m_folders.end()
                   ? nullptr
                   : folder->second.libraryOf(fs::path(relative).filename().string());
    }

    void fault(const Include& include, const std::string& why) {
        ++m_faults;
        std::cout << include.file << ":" << include.line << ": includes " << include.target << ": "
                  << why << "\n";
    }

    void check(const Include& include) {
        const std::string from = folderOf(include.file);
        const Library* fromLibrary = libraryOf(include.file);
        const bool fromCore = fromLibrary && fromLibrary->core;
        if (!include.quoted) {
            if (fromCore && isWidgetHeader(include.target))
                fault(include, "a widget header in " + fromLibrary->name);
            return;
        }
        // Includes name their folder from src/; a bare name is a header beside the file.
        const std::string target = include.target.find('/') == std::string::npos
                                       ? from + "/" + include.target
                                       : include.target;
        const std::string to = folderOf(target);
        if (!m_folders.contains(to))
            return;
        const Library* toLibrary = libraryOf(target);
        const bool toCore = toLibrary && toLibrary->core;
        if (fromCore && !toCore)
            fault(include, "a header of " + (toLibrary ? toLibrary->name : to) + " (windows) in " +
                               fromLibrary->name);
        if (to == appFolder && from != appFolder)
            fault(include, "src/app included from below it");
        const bool subsystems = !floorFolders.contains(from) && from != appFolder &&
                                !floorFolders.contains(to) && to != appFolder;
        if (subsystems && from != to && !toCore && !target.ends_with("Commands.h"))
            fault(include, "a dialog header of " + to + " instead of its commands header");
        if (from != to)
            m_edges[from].try_emplace(to, include);
    }

    // Every circle of folders, found as a strongly connected set, with one include for each
    // of its edges.
    void reportCircles() {
        std::map<std::string, std::set<std::string>> reach;
        for (const auto& [from, edges] : m_edges) {
            std::vector<std::string> stack = {from};
            while (!stack.empty()) {
                const std::string at = stack.back();
                stack.pop_back();
                if (const auto out = m_edges.find(at); out != m_edges.end())
                    for (const auto& [to, include] : out->second)
                        if (reach[from].insert(to).second)
                            stack.push_back(to);
            }
        }
        std::set<std::string> reported;
        for (const auto& [from, reached] : reach) {
            if (!reached.contains(from) || reported.contains(from))
                continue;
            std::set<std::string> circle;
            for (const std::string& other : reached)
                if (reach[other].contains(from))
                    circle.insert(other);
            reported.insert(circle.begin(), circle.end());
            ++m_faults;
            std::cout << "folders include each other:";
            for (const std::string& folder : circle)
                std::cout << " " << folder;
            std::cout << "\n";
            for (const std::string& a : circle)
                for (const auto& [b, include] : m_edges[a])
                    if (circle.contains(b))
                        std::cout << "  " << a << " -> " << b << ": " << include.file << ":"
                                  << include.line << " includes " << include.target << "\n";
        }
    }

    fs::path m_src;
    std::vector<fs::path> m_widgetDirs;
    std::map<std::string, Folder> m_folders;
    std::map<std::string, std::map<std::string, Include>> m_edges;
    int m_faults = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: layer_check SRC_DIR QT_INCLUDE_DIR...\n";
        return 2;
    }
    std::vector<fs::path> qtIncludes(argv + 2, argv + argc);
    if (std::none_of(qtIncludes.begin(), qtIncludes.end(),
                     [](const fs::path& dir) { return dir.filename() == "QtWidgets"; })) {
        std::cerr << "layer_check: no QtWidgets include folder given\n";
        return 2;
    }
    return LayerCheck(argv[1], qtIncludes).run();
}
