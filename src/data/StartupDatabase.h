#pragma once

#include "data/Status.h"

#include <QString>
#include <functional>

class TDataForm;

// What start-up did to find a database, for the status bar.
struct StartupOutcome {
    enum class Source { Existing, Created, Imported } source = Source::Existing;
    QString notice; // a sentence for the user when something was created or imported
    // A layout step that failed: the register opened and works without that step's part.
    Status upgrade = Status::success();
};

// Progress of long start-up work (importing an .mdb): done and total in any unit.
using StartupProgress = std::function<void(qint64 done, qint64 total, const QString& what)>;

// Opens Quorvel.db in the data folder through openRegister. When there is none: imports
// `legacySource` (empty: the data folder's Quorvel.mdb) when that exists, else creates a new
// database with the whole current layout.
Status openStartupDatabase(TDataForm& data, const QString& dataFolder, StartupOutcome* outcome,
                           const StartupProgress& progress = {}, const QString& legacySource = {});
