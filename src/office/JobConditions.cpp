#include "office/JobConditions.h"

namespace office {

namespace {

QByteArray iso(const QDate& date) {
    return date.toString(Qt::ISODate).toUtf8();
}

// A calendar job due on a day from `from` (or any earlier when empty) up to the day before
// `before`.
QByteArray calendarDue(SqlText& sql, const QDate& from, const QDate& before) {
    return '(' + calendarJob() +
           (from.isValid() ? " AND j.\"ForfDato\" >= " + sql.bind(iso(from)) : QByteArray()) +
           " AND j.\"ForfDato\" < " + sql.bind(iso(before)) + ')';
}

} // namespace

// The columns of the overdue rows: those the lists show, so that the rows sorted are narrow.
const char kShown[] = "j.vessel_id, j.\"UNDERCOMPN\", j.\"Jobbordre\", j.\"Jobbdescr\","
                      " j.\"JobbType\", j.\"Department\", j.\"ForfDato\", j.\"GangTForfall\","
                      " j.\"HListGTID\"";

DueWindows dueWindows(const QDate& today) {
    return {today.addDays(1), today.addDays(kDueSoonDays + 1), today.addDays(kCertificateDays + 1)};
}

QByteArray calendarJob(const QByteArray& row) {
    // '0000' keeps out empty and malformed dates.
    return row + "\"IsDateJob\" <> 0 AND coalesce(" + row + "\"GangTForfall\", 0) = 0 AND " + row +
           "\"ForfDato\" >= '0000'";
}

QByteArray certificateJob(const QByteArray& row) {
    // The certificates live under main component 112, as on the ship.
    return "left(" + row + "\"UNDERCOMPN\", 3) = '112'";
}

QByteArray overdueByHours(const QByteArray& vessels) {
    // From each counter's reading on the (HListGTID, GangTForfall) index. `vessels` names
    // vessel_id unqualified: the subquery reads one table that has it.
    return QByteArray("SELECT ") + kShown +
           " FROM (SELECT vessel_id, \"CompNr\", max(\"Idag\") AS hours"
           " FROM quorvel.\"Gangtimer\" WHERE " +
           vessels +
           " GROUP BY vessel_id, \"CompNr\") c JOIN quorvel.\"Jobber\" j"
           " ON j.vessel_id = c.vessel_id AND j.\"HListGTID\" = c.\"CompNr\""
           " WHERE j.\"GangTForfall\" > 0 AND j.\"GangTForfall\" <= c.hours"
           " AND coalesce(j.\"IsDateJob\", 0) = 0";
}

QByteArray overdueJobs(SqlText& sql, const QDate& today, const QByteArray& vessels) {
    // Two branches as on the ship: calendar jobs on the due-date index, running-hour jobs
    // by their counters.
    const QByteArray byDate = QByteArray("SELECT ") + kShown + " FROM quorvel.\"Jobber\" j WHERE " +
                              vessels + " AND " + calendarDue(sql, {}, dueWindows(today).soonFrom);
    return '(' + byDate + " UNION ALL " + overdueByHours(vessels) + ')';
}

QByteArray dueSoon(SqlText& sql, const QDate& today) {
    const DueWindows due = dueWindows(today);
    return calendarDue(sql, due.soonFrom, due.soonUntil);
}

} // namespace office
