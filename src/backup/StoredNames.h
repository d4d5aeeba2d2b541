#pragma once

// Checks the names a backup stores its files under before anything is written: a restore
// keeps only one file of each stored name, so two files must never share one.

#include "FileCollector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::backup {

struct StoredNameProblem {
    std::string file;
    std::string reason;
};

// The first file whose name is not valid UTF-8 or whose stored name an earlier file already
// has (names that differ only in case, or in characters the code page lacks). With rename,
// such a later file is stored as "name~2.ext" (the first free number) instead, and
// `renamed` is told.
std::optional<StoredNameProblem>
settleStoredNames(std::vector<CollectedFile>& files, bool rename,
                  const std::function<void(const CollectedFile&)>& renamed);

} // namespace quorvel::backup
