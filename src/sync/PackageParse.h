#pragma once

#include "sync/Package.h"

// Reading a package's files back, with every check that needs no database. Each failure
// names the file, the line where there is one, and what is wrong.
namespace quorvel::sync::packageparse {

Result<Manifest> manifest(const QByteArray& file);
Result<std::vector<ChangeRow>> changes(const QByteArray& file);
Result<std::vector<TableRows>> snapshot(const QByteArray& file);

// The manifest against the rows: Seq range, contiguity, parts and row counts.
Status agreement(const Package& package);

} // namespace quorvel::sync::packageparse
