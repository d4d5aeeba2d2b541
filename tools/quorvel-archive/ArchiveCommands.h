#pragma once

// The commands of quorvel-archive. Each answers the process exit code.

#include <string>
#include <vector>

namespace quorvel::archive_tool {

enum ExitCode {
    exitOk = 0,
    exitFailed = 1,  // the operation reported an error, or the archive is damaged
    exitUsage = 2,   // the command line is wrong
    exitMissing = 3, // a file, the archive or one of its volumes is not there
};

struct CreateOptions {
    std::string level = "max";
    long long volumeSize = 0;
    std::string title;
    bool renameCollisions = false; // store a later file whose name is taken under a new name
};

struct ExtractOptions {
    bool fullPaths = false;
    std::string mode = "all";
};

int createArchive(const std::string& archive, const std::vector<std::string>& files,
                  const CreateOptions& options);
int listArchive(const std::string& archive);
int extractArchive(const std::string& archive, const std::string& folder,
                   const ExtractOptions& options);
int testArchive(const std::string& archive);

} // namespace quorvel::archive_tool
