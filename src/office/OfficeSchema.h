#pragma once

#include "office/Pg.h"
#include "office/RegisterLayout.h"

// The office database: schema "quorvel" with the vessels, every journal row received, the
// packages taken, the parts of a snapshot still being sent, and one copy of each register
// table for the whole fleet, its rows carrying the vessel's id.
namespace office {

// The mirror of a register table in the office database, quoted for SQL text.
QByteArray copyTable(const QString& table);

// Creates what is missing (the schema, its tables, a column the ship's layout added since,
// the indexes), in one transaction; safe to run again.
Status createSchema(pg::Connection& db, const RegisterLayout& layout);

} // namespace office
