#pragma once

#include "data/Status.h"

#include <QString>

// Files that come with the program: the manual and the demo register. In the build tree
// they lie beside the program; installed, in ../share/quorvel from the program's folder.
namespace shared {

inline const QString kManual = QStringLiteral("QuorvelManual.pdf");
inline const QString kDemoRegister = QStringLiteral("demo/Quorvel.db");

// The first of those places that holds `name`; the installed place when neither does, so
// that a message names where it belongs.
QString fileIn(const QString& programDir, const QString& name);
QString file(const QString& name); // from the running program's folder

// Where --demo keeps its own register, apart from the vessel's.
QString demoDataFolder();
// Copies the shipped demo register into `folder` unless a register lies there already (a
// demo that was worked in stays as it was left).
Status prepareDemoFolder(const QString& demoRegister, const QString& folder);

} // namespace shared
