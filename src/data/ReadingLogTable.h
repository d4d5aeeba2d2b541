#pragma once

#include "data/Status.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// GangtimerLogg: every reading ever stored on a counter (CompNr, the reading Idag, the day
// Dato it applies to, the moment Registrert it was entered), kept when its counter is
// deleted. Indexed by counter and day for the rate of running hours per day. CompNr is the
// counter's number trimmed and spelt as its counter row spells it, so it compares exactly
// (a collation of our own would cost a call per row of every rate read).
namespace schema {

// Creates the log and its index when missing. A log created here starts with each
// counter's current reading, dated by its SistEndret or, when that is empty, by `day`.
Status createReadingLog(QSqlDatabase& db, const QDate& day);

// Adds the log's Feil column (1: the reading was typed by mistake and counts for nothing;
// it stays in the log) when missing, with a partial index over the few marked rows.
Status addReadingMistakeMark(QSqlDatabase& db);

// The moment a reading is entered, as the log's Registrert stores it.
QString readingEnteredNow();

} // namespace schema
