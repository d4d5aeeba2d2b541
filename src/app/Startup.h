#pragma once

#include <QString>

struct StartupOptions {
    QString dataDir;        // --data-dir; empty: the usual rules
    bool smokeTest = false; // quit right after start-up, reasons on stderr
    bool demo = false;      // --demo: the demo vessel in a folder of its own
};

// Runs the program: splash, database, main window, schema upgrade, message loop.
// Answers the process's exit code.
int runQuorvel(const StartupOptions& options);
