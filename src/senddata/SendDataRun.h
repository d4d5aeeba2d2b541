#pragma once

#include "backup/ArchiveHooks.h"
#include "data/Status.h"

#include <QString>
#include <functional>

class TDataForm;

// Where a send-data run reports its steps, and what it asks of the window meanwhile.
struct SendDataReport {
    std::function<void(const QString& text)> line; // appends one line
    std::function<void(bool enabled)> enableOk;    // the window's "OK" button
    std::function<void(bool busy)> busy;           // the hourglass while the package is built
    ArchiveHooks hooks;                            // repaint (and, in tests, fail) meanwhile
};

// The package the run writes beside the database and deletes again.
QString sendPackagePath(const TDataForm& data);

// One simulated send: closes the database, packs its file into "QvBack.bak" beside it,
// reports the package's size, reopens the database and deletes the package. No network
// connection is made. A failed step is reported as a line; the run then removes what it
// had written of the package, reopens the database and enables "OK" before it answers
// the failure.
Status sendData(TDataForm& data, const SendDataReport& report);
