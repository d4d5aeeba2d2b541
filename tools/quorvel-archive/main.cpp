// quorvel-archive: creates, lists, extracts and tests backup archives from the command line.

#include "ArchiveCommands.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quorvel::archive_tool;

namespace {

const char* const kUsage =
    "usage: quorvel-archive create [--level fastest|none|default|max] [--volume-size BYTES]\n"
    "                              [--title T] [--rename] ARCHIVE FILE...\n"
    "       quorvel-archive list ARCHIVE\n"
    "       quorvel-archive extract [--full-paths] [--mode all|no-overwrite|newer|existing|\n"
    "                               existing-newer] ARCHIVE [DIR]\n"
    "       quorvel-archive test ARCHIVE\n"
    "FILE may be a folder (stored with its subfolders) or a pattern with * and ?.\n"
    "create refuses files that would be stored under one name (names that differ only in\n"
    "case); --rename stores the later one under a distinct name instead.\n"
    "extract writes only file names into DIR (default: the current folder); --full-paths\n"
    "keeps the stored paths below DIR and needs DIR.\n"
    "exit codes: 0 done, 1 failed or damaged archive, 2 usage or an input that is the\n"
    "archive itself, 3 file, archive or volume missing\n";

// An empty problem prints only the usage text; every path answers exit code 2.
int usage(const std::string& problem) {
    if (!problem.empty())
        std::fprintf(stderr, "quorvel-archive: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return exitUsage;
}

// strtoll reads base 10 and end must reach the terminator, so "12k" and "" are refused; the range
// is 0 to 2147483647.
bool parseSize(const std::string& text, long long& size) {
    char* end = nullptr;
    size = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && size >= 0 && size <= 0x7fffffff;
}

int runCreate(const std::vector<std::string>& args) {
    CreateOptions options;
    std::size_t i = 0;
    // Options are read only while arguments start with "--"; the first other argument is taken as
    // the archive. --rename takes no value, and every other option takes the following argument.
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& option = args[i];
        if (option == "--rename") {
            options.renameCollisions = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage(option + " needs a value");
        const std::string& value = args[++i];
        // A valid --volume-size matches none of these branches, so the last branch excludes it
        // explicitly; otherwise it would be reported as unknown.
        if (option == "--level")
            options.level = value;
        else if (option == "--volume-size" && !parseSize(value, options.volumeSize))
            return usage("--volume-size takes a number of bytes up to 2147483647");
        else if (option == "--title")
            options.title = value;
        else if (option != "--volume-size")
            return usage("unknown option " + option);
    }
    // The archive and at least one file must follow the options, e.g. after "--level max" (i = 2)
    // args needs at least 4 entries.
    if (args.size() < i + 2)
        return usage("create needs an archive and at least one file");
    return createArchive(args[i], {args.begin() + long(i) + 1, args.end()}, options);
}

// Options and names may come in any order. A --mode given as the last argument has no value, so it
// reaches the "--" branch and is reported as unknown.
int runExtract(const std::vector<std::string>& args) {
    ExtractOptions options;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--full-paths")
            options.fullPaths = true;
        else if (args[i] == "--mode" && i + 1 < args.size())
            options.mode = args[++i];
        else if (args[i].rfind("--", 0) == 0)
            return usage("unknown option " + args[i]);
        else
            names.push_back(args[i]);
    }
    if (names.empty() || names.size() > 2)
        return usage("extract needs an archive and at most one folder");
    // Stored full paths name places on another computer; they go below a chosen folder only.
    if (options.fullPaths && names.size() < 2)
        return usage("--full-paths needs a target folder");
    // With no folder given an empty string is passed, which the usage text describes as the
    // current folder.
    return extractArchive(names[0], names.size() == 2 ? names[1] : std::string(), options);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage({});
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // --help or -h anywhere on the line, even in place of the command, prints usage to stdout and
    // exits 0 before any command runs.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h")
            return std::fputs(kUsage, stdout), exitOk;
    if (command == "create")
        return runCreate(args);
    if (command == "extract")
        return runExtract(args);
    // list and test take exactly one argument, the archive; anything else falls through to the
    // usage error.
    if ((command == "list" || command == "test") && args.size() == 1)
        return command == "list" ? listArchive(args[0]) : testArchive(args[0]);
    return usage("unknown command or wrong arguments: " + command);
}
