/*
 * Reads a job's due facts for the dialog and writes a checked postponement. readRow reads the
 * job's row and hands back its counter number. readDue adds the counter's reading for the dialog.
 * store rereads the row inside its transaction and compares its kind and due value with those the
 * postponement was checked against, and only then updates the job and inserts the postponement
 * row. The old value read when the dialog opened is the only link between the two calls, so a job
 * changed in between is refused rather than overwritten.
 */
#include "postpone/PostponeStore.h"

#include "data/Dates.h"
#include "data/Sql.h"
#include "runhours/TRunningHourFinder.h"

#include <QSqlQuery>

namespace postpone {

namespace {

// The job's due facts without its counter's reading.
Result<std::optional<DueNow>> readRow(const QSqlDatabase& db, qint64 jobId, QString* counter) {
    QSqlQuery query(db);
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT UNDERCOMPN, Jobbordre, IsDateJob,"
                                                 " GangTForfall, ForfDato, HListGTID FROM Jobber"
                                                 " WHERE ID = ?"),
                                  {jobId});
        !status)
        return status;
    // No row is a success holding an empty optional, so callers can tell a deleted job from a
    // failed read.
    if (!query.next())
        return std::optional<DueNow>();
    DueNow job;
    job.jobId = jobId;
    job.component = query.value(0).toString();
    job.jobName = query.value(1).toString();
    // jobKind decides the kind from IsDateJob and the two due values; both values are kept
    // whatever the kind, and later code uses only the one that matches it.
    const JobDueState state{query.value(2).toInt() != 0, query.value(3).toInt(),
                            dates::fromIso(query.value(4).toString())};
    job.kind = jobKind(state);
    job.dueDate = state.dueDate;
    job.dueHours = state.dueHours;
    *counter = query.value(5).toString().trimmed();
    return std::optional<DueNow>(job);
}

bool sameDue(const DueNow& now, const Postponement& checked) {
    // Only the value that belongs to the kind is compared, and a change of kind fails at once. For
    // example, a running-hour job checked with old hours 1200 is refused as soon as its
    // GangTForfall is anything else.
    return now.kind == checked.kind &&
           (now.kind == JobKind::Calendar ? now.dueDate == checked.oldDate
                                          : now.dueHours == checked.oldHours);
}

} // namespace

Result<std::optional<DueNow>> readDue(const QSqlDatabase& db, qint64 jobId) {
    QString counter;
    Result<std::optional<DueNow>> job = readRow(db, jobId, &counter);
    // A failed read, a deleted job or a job without a counter is passed on as it is, with
    // counterHours left empty.
    if (!job || !*job || counter.isEmpty())
        return job;
    // A failure to read the counter fails the whole read, not just the reading.
    const Result<std::optional<int>> hours = TRunningHourFinder(db).CounterHours(counter);
    if (!hours)
        return hours.status();
    (*job)->counterHours = *hours;
    return job;
}

Status store(QSqlDatabase db, const Postponement& postponement, const QString& userName,
             const QDateTime& at) {
    return sql::inTransaction(db, [&]() -> Status {
        QString counter;
        // The row is reread inside the transaction, so the comparison and the update see the same
        // row.
        const Result<std::optional<DueNow>> now = readRow(db, postponement.jobId, &counter);
        if (!now)
            return now.status();
        if (!*now)
            return Status::failure(QStringLiteral("The job was deleted while the dialog was "
                                                  "open; nothing was postponed."));
        if (!sameDue(**now, postponement))
            return Status::failure(QStringLiteral("The job was signed out or changed while the "
                                                  "dialog was open; nothing was postponed."));
        const bool calendar = postponement.kind == JobKind::Calendar;
        const QVariant none;
        // The unused column of each old/new pair is written as NULL, and PostponedJobs tells a
        // date postponement from an hours one by whether NyForfDato is null.
        const QVariant newDate = calendar ? QVariant(dates::toIso(postponement.newDate)) : none;
        const QVariant newHours = calendar ? none : QVariant(postponement.newHours);
        if (Status status = sql::run(db,
                                     calendar ? QStringLiteral("UPDATE Jobber SET ForfDato = ?"
                                                               " WHERE ID = ?")
                                              : QStringLiteral("UPDATE Jobber SET GangTForfall = ?"
                                                               " WHERE ID = ?"),
                                     {calendar ? newDate : newHours, postponement.jobId});
            !status)
            return status;
        // An empty user name is stored as NULL, and the time as an ISO stamp that PostponedJobs
        // reads back with dates::fromIsoStamp.
        return sql::run(
            db,
            QStringLiteral("INSERT INTO Utsettelser (JobbID, GammelForfDato, NyForfDato,"
                           " GammelGangTForfall, NyGangTForfall, Grunn, Hvem, Tidspunkt)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {postponement.jobId, calendar ? QVariant(dates::toIso(postponement.oldDate)) : none,
             newDate, calendar ? none : QVariant(postponement.oldHours), newHours,
             postponement.reason, userName.isEmpty() ? none : QVariant(userName),
             dates::toIsoStamp(at)});
    });
}

} // namespace postpone
