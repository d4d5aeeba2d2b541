#include "search/ExpiredJobs.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <QHash>

namespace {

const QString kColumns = QStringLiteral("jobb.ID, jobb.UNDERCOMPN, jobb.JobbType, jobb.Jobbordre,"
                                        " jobb.Department, jobb.ForfDato, jobb.GangTForfall");

// A due date "on or before day d" is any stored date before the start of d + 1, so a due
// date that carries a time of day counts by its day, as the expiry rule does. The bounds
// keep the comparison on the ForfDato index; the pattern leaves out texts that are no
// date, which the rule never counts as due.
const QString kDueByDate =
    QStringLiteral("jobb.ForfDato >= '0000' AND jobb.ForfDato < ?"
                   " AND jobb.ForfDato GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'");

// Empty due hours read as 0, as everywhere a job's kind is told by its due hours.
const QString kNoDueHours = QStringLiteral("coalesce(jobb.GangTForfall, 0) = 0");

QString startOfNextDay(const QDate& day) {
    return dates::toIso(day.addDays(1));
}

// Read straight from SQLite as texts: a QVariant per value would cost more than filling
// the results window with the rows.
Result<ExpiredJobRows> readRows(const QSqlDatabase& db, const QString& text,
                                const QVariantList& params) {
    ExpiredJobRows rows;
    // Expired jobs share few due dates; formatting each date once keeps long lists quick.
    QHash<QString, QString> shownDates;
    const Status status =
        sql::forEachTextRow(db, text, params, 7, [&rows, &shownDates](const QString* values) {
            ExpiredJobRow row;
            row.id = values[0].toLongLong();
            row.underCompN = values[1];
            row.jobbType = values[2];
            row.jobbordre = values[3];
            row.department = values[4];
            if (!values[5].isNull()) {
                auto found = shownDates.constFind(values[5]);
                if (found == shownDates.constEnd())
                    found = shownDates.insert(values[5], dates::isoToText(values[5]));
                row.forfDato = *found;
            }
            row.gangTForfall = values[6];
            rows.append(std::move(row));
        });
    if (!status)
        return status;
    return rows;
}

} // namespace

QString TodaysExpiredStatement() {
    // The running-hour branch starts from the counters (a handful) and seeks each one's
    // jobs up to its reading on the (HListGTID, GangTForfall) index; CROSS JOIN keeps
    // that order. A NULL IsDateJob reads as false.
    return QStringLiteral("SELECT %1 FROM Jobber AS jobb"
                          " WHERE %2 AND jobb.IsDateJob <> 0 AND %3"
                          " UNION ALL"
                          " SELECT %1 FROM (SELECT CompNr, max(Idag) AS Hours FROM Gangtimer"
                          " GROUP BY CompNr) AS counter"
                          " CROSS JOIN Jobber AS jobb ON jobb.HListGTID = counter.CompNr"
                          " WHERE jobb.GangTForfall > 0 AND jobb.GangTForfall <= counter.Hours"
                          " AND coalesce(jobb.IsDateJob, 0) = 0"
                          " ORDER BY 6, 7, 1")
        .arg(kColumns, kDueByDate, kNoDueHours);
}

Result<ExpiredJobRows> RunTodaysExpiredQuery(const QSqlDatabase& db, const QDate& today) {
    return readRows(db, TodaysExpiredStatement(), {startOfNextDay(today)});
}

Result<ExpiredJobRows> RunExpiredSearch(const QSqlDatabase& db, const ExpiredSearch& search,
                                        const QDate& today) {
    if (search.kind == ExpiredFilterKind::TodaysExpired)
        return RunTodaysExpiredQuery(db, today);
    QStringList conditions;
    QVariantList params;
    // Codes compare exactly, whatever collation the columns carry.
    switch (search.kind) {
    case ExpiredFilterKind::Department:
        conditions << QStringLiteral("jobb.Department = ? COLLATE BINARY");
        params << search.filterValue;
        break;
    case ExpiredFilterKind::ClassJobs:
        conditions << QStringLiteral("jobb.JobbType = ? COLLATE BINARY");
        params << search.filterValue;
        break;
    case ExpiredFilterKind::CertificateJobs:
        conditions << QStringLiteral("jobb.JobbType = 'Ser' COLLATE BINARY");
        break;
    default:
        break;
    }
    // The figure is compared with the job's own due hours, not with a counter; the search
    // does not look at IsDateJob.
    if (search.dueHoursAtMost) {
        conditions << QStringLiteral("jobb.GangTForfall > 0 AND jobb.GangTForfall <= ?");
        params << *search.dueHoursAtMost;
    } else {
        conditions << kDueByDate << kNoDueHours;
        params << startOfNextDay(search.dueOnOrBefore);
    }
    return readRows(db,
                    QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE %2 ORDER BY jobb.ID")
                        .arg(kColumns, conditions.join(QStringLiteral(" AND "))),
                    params);
}
