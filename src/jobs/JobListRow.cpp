/*
 * Builds six cells per job. listedDue decides whether the due-hours cells or the due-date cells
 * are filled, with "-" on the other side. An interval count of "6" with the unit "Mnds" shows as
 * "6 Mnds".
 */
#include "jobs/JobListRow.h"

namespace jobs {

QStringList listRow(const Job& job) {
    const QString none = QStringLiteral("-");
    if (listedDue(job.due) == ShownDue::Hours)
        return {job.type,
                job.name,
                none,
                QString::number(job.due.dueHours),
                job.intervalHoursText.trimmed(),
                none};
    const QString dueDate = job.dueTimeText.isEmpty()
                                ? job.dueDateText
                                : job.dueDateText + QLatin1Char(' ') + job.dueTimeText;
    return {job.type, job.name, dueDate,
            none,     none,     job.intervalCountText + QLatin1Char(' ') + job.intervalUnit};
}

} // namespace jobs
