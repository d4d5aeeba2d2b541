/*
 * Splits a tool's arguments into a help flag, an optional --data-dir folder and the remaining
 * arguments. It then decides whether the run ends before its command, and resolves the folder;
 * out() and err() each return one stream per channel, made on first use.
 */
#include "ToolCommandLine.h"

#include "data/DataFolder.h"

#include <cstdio>

namespace toolcommon {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

CommandLine readCommandLine(const QStringList& args) {
    CommandLine line;
    line.help = args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    line.rest = args;
    // Only the first --data-dir is taken. Its folder is removed before the flag so the flag's
    // index stays valid: list --data-dir /x -v gives dataDir /x and rest list -v.
    if (const qsizetype at = line.rest.indexOf(QStringLiteral("--data-dir")); at >= 0) {
        if (at + 1 >= line.rest.size()) {
            line.folderMissing = true;
        } else {
            line.dataDir = line.rest.takeAt(at + 1);
            line.rest.removeAt(at);
        }
    }
    return line;
}

std::optional<int> endsEarly(const CommandLine& line, const char* tool, const char* usage,
                             int usageCode) {
    if (line.help) {
        out() << usage;
        return 0;
    }
    if (line.folderMissing) {
        err() << tool << ": --data-dir needs a folder.\n" << usage;
        return usageCode;
    }
    return std::nullopt;
}

QString dataFolder(const CommandLine& line) {
    return resolveDataFolder(line.dataDir).path;
}

} // namespace toolcommon
