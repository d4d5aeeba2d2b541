#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// Runs a command-line tool the way a user or a script does, and what it answered.
struct ToolRun {
    int code = -1; // -1: it did not finish in a minute, or died of a signal
    QString out;
    QString err;
};

struct ToolOptions {
    QString workingDir = {};
    // Run a copy of the tool kept in this folder (which every user may enter), as a user
    // without root's rights: user nobody when this test runs as root, since root reads and
    // writes every file whatever its permissions.
    QString asUserFrom = {};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runs in the child before the tool starts (limits, signals).
    std::function<void()> childSetup = {};
};

ToolRun runTool(const QString& program, const QStringList& args, const ToolOptions& options = {});

// Opens `path` to every user (a folder of a QTemporaryDir is the owner's alone).
bool openToEveryone(const QString& path);
