#pragma once

#include "data/Result.h"

#include <QString>
#include <optional>

// What the office has acknowledged of this register, per identity and generation, in a small
// file in the data folder. It is not register data: kept out of the register, it never
// travels back with a restore, which would make the ship believe the office holds less (or
// more) than it does.
namespace quorvel::sync {

QString syncStateFile(const QString& dataFolder);

// The last Seq the office acknowledged of this identity and generation; nothing when it
// has acknowledged none.
Result<std::optional<qint64>> acknowledgedSeq(const QString& dataFolder, const QString& identity,
                                              int generation);

// Records the office's acknowledgement: the Seq it holds of this identity and generation,
// which a gap may move back. Written whole.
Status recordAcknowledged(const QString& dataFolder, const QString& identity, int generation,
                          qint64 lastSeq);

} // namespace quorvel::sync
