#pragma once

#include "office/PackageIntake.h"

namespace office {

// A package brought by file (e-mail, a USB stick): taken like one sent over the link,
// for the vessel that holds its register or, for a vessel's first package, the vessel
// named. The acknowledgement goes to `<file>.ack.json` beside it for the ship to record;
// none is written when the office failed (the file can be imported again).
struct FileAnswer {
    bool found = true;   // the file could be read
    bool written = true; // the acknowledgement file was written
    Answer answer;
};

FileAnswer importPackageFile(pg::Connection& db, const RegisterLayout& layout, const QString& path,
                             const QString& vesselName);

QString ackFileOf(const QString& packageFile);

} // namespace office
