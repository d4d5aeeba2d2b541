#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

// Quorvel's own schema changes, numbered under PRAGMA user_version. The inherited upgrade
// steps decide from the columns present, because old files carry no version; every
// change made from here on is a step below, so it runs exactly once per database.
namespace schema {

struct Step {
    int version;  // user_version once the step is done; steps are in rising order
    QString what; // what the step does, for the reason of a failure
    std::function<Status(QSqlDatabase&)> run;
};

// Every step, oldest first. Add a new step at the end with the next number.
const std::vector<Step>& steps();

// The version of a database that has every step: a new database is created at it.
int currentVersion();

Status setVersion(QSqlDatabase& db, int version);
int version(const QSqlDatabase& db); // -1 when it cannot be read

// Runs each step newer than the database's user_version, each in its own transaction
// together with raising user_version, so a failed step leaves the version and the layout
// as they were and runs again at the next start.
Status runSteps(QSqlDatabase& db, const std::vector<Step>& steps = schema::steps());

} // namespace schema
