#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

// The crew of the demo vessel, so that a newcomer sees the sign-in, the users and the chief
// engineer's work with something in them: a chief engineer and an engineer (both with the
// password below), the engineer's readings, a few postponed jobs and signed history
// entries, each written through the program's own stores and so in the change log. Run on a
// generated register; the same register gives the same rows (password hashes and journal times
// aside).
namespace demo {

inline constexpr char kChiefEngineer[] = "Kari Nordmann";
inline constexpr char kEngineer[] = "Ola Hansen";
inline constexpr char kPassword[] = "quorvel-demo";

Status addCrew(QSqlDatabase& db);

} // namespace demo
