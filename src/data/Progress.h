#pragma once

#include <QString>
#include <functional>

// How far long work has come, for the window that shows it: `done` of `total` in any
// unit, and what it is at (may be empty). The answer is false once the user cancelled;
// work that cannot stop halfway goes on regardless.
using Progress = std::function<bool(qint64 done, qint64 total, const QString& what)>;
