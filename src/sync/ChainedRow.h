#pragma once

#include "data/ChainHash.h"
#include "sync/Package.h"

namespace quorvel::sync {

// A package's journal row as the ship's chain hashed it: its texts as UTF-8, its images
// as the package carries them.
journal::ChainedRow chainedRow(const ChangeRow& row);

} // namespace quorvel::sync
