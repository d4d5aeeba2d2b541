#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The register the crash test works on, shared by the test and its worker process.
namespace crash {

constexpr int kJobs = 1000;
// Every job starts due on this day and moves one day per sign-out, so its due date
// tells how many of its sign-outs were stored.
const QDate kFirstDue(2026, 1, 1);

// The components that carry jobs: three levels under five main components.
QStringList components();
// The components on which the worker adds and deletes counters.
QStringList counterComponents();

// Writes the jobs and a counter on every main component into a new database.
bool fillRegister(const QSqlDatabase& db);

} // namespace crash
