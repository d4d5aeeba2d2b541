#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// The crew of the demo vessel, so that a newcomer sees the sign-in, the users and the chief
// engineer's work with something in them: the users of users/DemoUsers.h, the engineer's readings,
// a few postponed jobs and signed history entries, each written through the program's own stores
// and so in the change log. Run on a generated register; the same register gives the same rows
// (password hashes and journal times aside).
namespace demo {

Status addCrew(QSqlDatabase& db);

} // namespace demo
