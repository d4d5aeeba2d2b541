#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// What every tool that works on a data folder reads first, and the streams it writes to.
namespace toolcommon {

QTextStream& out(); // standard output
QTextStream& err(); // standard error

struct CommandLine {
    bool help = false;          // --help or -h anywhere
    bool folderMissing = false; // --data-dir came last, without its folder
    QString dataDir;            // --data-dir's folder; "" for the default one
    QStringList rest;           // every other argument, in its order
};

// Takes --data-dir and its folder out of `args`, wherever they stand.
CommandLine readCommandLine(const QStringList& args);

// The exit code of a run that ends before its command: 0 after printing `usage` for --help,
// `usageCode` after saying that --data-dir needs a folder; nullopt when the command runs.
std::optional<int> endsEarly(const CommandLine& line, const char* tool, const char* usage,
                             int usageCode);

// The data folder the command line names, or the default one.
QString dataFolder(const CommandLine& line);

} // namespace toolcommon
