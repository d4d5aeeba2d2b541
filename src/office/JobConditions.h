#pragma once

#include "office/SqlText.h"

#include <QDate>

// Which of a vessel's jobs are overdue, due soon or certificates about to expire, as the
// ship decides it: a calendar job by its due date (due today counts as overdue), a
// running-hour job by its counter's highest reading. Jobs are rows `j` of the office's
// copy of Jobber.
namespace office {

inline constexpr int kDueSoonDays = 14;
inline constexpr int kCertificateDays = 30;

// The due dates that count on `today`: a calendar job is overdue when due before `soonFrom`,
// due soon from then until before `soonUntil`; a certificate is expiring from `soonFrom`
// until before `certificatesUntil`.
struct DueWindows {
    QDate soonFrom, soonUntil, certificatesUntil;
};
DueWindows dueWindows(const QDate& today);

// Conditions on the row `row` ("j." or "" for the table's own columns, as in an index):
// a calendar job without due hours that has a due date; a job of a certificate.
QByteArray calendarJob(const QByteArray& row = "j.");
QByteArray certificateJob(const QByteArray& row = "j.");

// Rows of Jobber (the columns the lists show, alias j) that are overdue on `today`, of the vessels
// that `vessels` (a condition on the column vessel_id, unqualified) keeps.
QByteArray overdueJobs(SqlText& sql, const QDate& today, const QByteArray& vessels);
// The running-hour jobs among them, which depend on the readings alone, not on the day.
QByteArray overdueByHours(const QByteArray& vessels);
// A condition on `j`.
QByteArray dueSoon(SqlText& sql, const QDate& today);

} // namespace office
