/*
 * Turns the change journal on or off by making or dropping its triggers.
 */
#include "JournalSwitch.h"

#include "data/Journal.h"

Status switchJournal(QSqlDatabase db, bool on) {
    return on ? journal::createTriggers(db) : journal::dropTriggers(db);
}
