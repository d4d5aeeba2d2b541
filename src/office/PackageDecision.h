#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel::sync {
struct Manifest;
}

// What a package means to what the office holds of the vessel's register, decided before
// anything is written.
namespace office {

struct Held {
    QString identity; // "" before the vessel's first snapshot
    int generation = 0;
    qint64 lastSeq = 0;
};

enum class Decision {
    Apply,           // changes that go on from what is held, or a newer snapshot
    AlreadyHeld,     // sent before: answered "stored", changes nothing
    Gap,             // changes after a Seq the office lacks: it needs gapNeed(...)
    NeedSnapshot,    // changes of a register or generation the office holds nothing of
    OlderGeneration, // from before a restore the office has the snapshot of
};

Decision decide(const Held& held, const quorvel::sync::Manifest& manifest);

} // namespace office
