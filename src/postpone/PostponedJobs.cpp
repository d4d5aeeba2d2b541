/*
 * Lists the postponements still in force. The full list and the set of ids share one
 * FROM-and-WHERE fragment, so both agree on which jobs count. A postponement is in force when it
 * is its job's newest and the job's due value still equals the one it set; a non-null new date
 * marks a date postponement. The full list turns stored values into display text and counts every
 * postponement of the job.
 */
#include "postpone/PostponedJobs.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QSqlQuery>

namespace postpone {

namespace {

// The last postponement of each job, where the job's due value is still the one it set.
// CROSS JOIN keeps the postponements (a handful) as the outer loop: with the job table
// analysed and the postponements not, SQLite would otherwise scan every job.
const QString kInForce = QStringLiteral(
    " FROM Utsettelser u CROSS JOIN Jobber j ON j.ID = u.JobbID"
    " WHERE u.ID = (SELECT max(ID) FROM Utsettelser m WHERE m.JobbID = u.JobbID)"
    " AND CASE WHEN u.NyForfDato IS NOT NULL THEN substr(j.ForfDato, 1, 10) = u.NyForfDato"
    " ELSE j.GangTForfall = u.NyGangTForfall END");

// A null date means an hours postponement, whose hours are shown as they are; otherwise the ISO
// date is shown in the user's format.
QString dueText(const QVariant& date, const QVariant& hours) {
    return date.isNull() ? hours.toString() : dates::isoToText(date);
}

// A stamp that cannot be read is shown as stored rather than dropped; a readable one shows as the
// date in the user's format followed by a time such as " 14:05".
QString whenText(const QString& stored) {
    const QDateTime at = dates::fromIsoStamp(stored);
    return at.isValid() ? dates::toText(at.date()) + at.toString(QStringLiteral(" HH:mm")) : stored;
}

} // namespace

Result<QList<PostponedJob>> postponedJobs(const QSqlDatabase& db) {
    QSqlQuery query(db);
    // The rows are read once, in order, so the query can be forward-only.
    query.setForwardOnly(true);
    // The count subquery counts every postponement of the job, including those no longer in force.
    if (Status status = sql::exec(
            query, QStringLiteral("SELECT u.JobbID, j.UNDERCOMPN, j.Jobbordre, u.GammelForfDato,"
                                  " u.GammelGangTForfall, u.NyForfDato, u.NyGangTForfall, u.Grunn,"
                                  " (SELECT count(*) FROM Utsettelser c WHERE c.JobbID = u.JobbID),"
                                  " u.Hvem, u.Tidspunkt") +
                       kInForce + QStringLiteral(" ORDER BY j.UNDERCOMPN, j.ID"));
        !status)
        return status;
    QList<PostponedJob> jobs;
    while (query.next()) {
        PostponedJob job;
        job.jobId = query.value(0).toLongLong();
        job.component = query.value(1).toString();
        job.jobName = query.value(2).toString();
        job.dueBefore = dueText(query.value(3), query.value(4));
        job.dueNow = dueText(query.value(5), query.value(6));
        job.reason = query.value(7).toString();
        job.times = query.value(8).toInt();
        job.who = query.value(9).toString();
        job.when = whenText(query.value(10).toString());
        jobs << job;
    }
    return jobs;
}

// Built on kInForce, so the ids marked in the lists match the rows postponedJobs returns.
Result<QSet<qint64>> postponedJobIds(const QSqlDatabase& db) {
    QSet<qint64> ids;
    if (Status status =
            sql::forEachRow(db, QStringLiteral("SELECT u.JobbID") + kInForce, {},
                            [&ids](const sql::RowReader& row) { ids.insert(row.integer(0)); });
        !status)
        return status;
    return ids;
}

} // namespace postpone
