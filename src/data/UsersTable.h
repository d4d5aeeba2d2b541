#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// Brukere: the people who may sign in (ID, the name Navn, unique in any letter case, the
// role Rolle, and PassordHash, the Argon2id hash of the password, never the password). It is
// not journaled row by row: the journal records the events (a user added, a password
// changed) without the hash.
namespace schema {

inline constexpr char kUsersTable[] = "Brukere";

// Creates the table when missing. Empty: the register is used without sign-in.
Status createUsersTable(QSqlDatabase& db);

} // namespace schema
