#pragma once

#include "data/Status.h"
#include "users/Roles.h"

#include <QSqlDatabase>
#include <QString>

// The check a guarded command makes itself before it writes, so that it holds whatever state
// its window's buttons are in.
namespace users {

// Whether `userName` (the signed-in name, TDataForm::userName()) may run the commands of
// `group` on this register: anyone on a register without users; with users, only a signed-in
// user whose role may. A users table that cannot be read refuses.
Status commandAllowed(const QSqlDatabase& db, const QString& userName, CommandGroup group);

} // namespace users
