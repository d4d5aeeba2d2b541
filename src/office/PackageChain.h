#pragma once

#include "sync/Package.h"

#include <optional>
#include <vector>

// Whether a package of changes goes on from the chain head the office holds: each row's
// hash computed on from that head, the last one the head the package names.
namespace office {

// What the office holds of a chain before a package: the hash of its last row (nullopt
// when the journal had no row yet: the first row follows none), or unknown when what it
// holds came before chains were sent.
struct HeldHead {
    bool known = true;
    std::optional<QByteArray> hash;
};

struct ChainFit {
    bool fits = true;
    QString reason; // when it does not fit
    // One per row taken (after the held Seq): its hash, or null where it cannot be known.
    std::vector<QByteArray> hashes;
};

ChainFit fitChain(const std::vector<quorvel::sync::ChangeRow>& rows, qint64 heldSeq,
                  const HeldHead& held, const QString& packageHead);

} // namespace office
