#pragma once

#include "data/Progress.h"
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

// Opens Quorvel.db in the data folder through openRegister. When there is none: imports
// `legacySource` (empty: the data folder's Quorvel.mdb) when that exists, else creates a new
// database with the whole current layout.
Status openStartupDatabase(TDataForm& data, const QString& dataFolder, StartupOutcome* outcome,
                           const Progress& progress = {}, const QString& legacySource = {});
