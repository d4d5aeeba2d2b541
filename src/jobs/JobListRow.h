#pragma once

#include "jobs/Job.h"

#include <QStringList>

namespace jobs {

// What the lists of a component's jobs (the main window's and the component list's) show
// for a job: type, name, expire date (with a stored time of day), expire running hours,
// running-hour interval, date interval; "-" where the due value shown has none.
QStringList listRow(const Job& job);

} // namespace jobs
