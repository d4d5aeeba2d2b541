/*
 * Compares a package's manifest with the identity, generation and last Seq held, in this order: an
 * older generation of the same register, a new register or generation, Seq already held, then a
 * gap in changes.
 */
#include "office/PackageDecision.h"

#include "sync/Package.h"

namespace office {

Decision decide(const Held& held, const quorvel::sync::Manifest& manifest) {
    const bool snapshot = manifest.kind == QLatin1String(quorvel::sync::kSnapshotKind);
    const bool sameRegister = held.identity == manifest.identity;
    if (sameRegister && manifest.generation < held.generation)
        return Decision::OlderGeneration;
    if (!sameRegister || manifest.generation > held.generation)
        return snapshot ? Decision::Apply : Decision::NeedSnapshot;
    if (manifest.lastSeq <= held.lastSeq)
        return Decision::AlreadyHeld;
    if (snapshot)
        return Decision::Apply;
    // With 40 held, changes from Seq 42 are a Gap; changes from Seq 41 or lower apply.
    return manifest.firstSeq > held.lastSeq + 1 ? Decision::Gap : Decision::Apply;
}

} // namespace office
