#pragma once

#include "data/Result.h"
#include "data/Status.h"
#include "jobs/Job.h"
#include "jobs/JobRules.h"

#include <QSqlDatabase>
#include <optional>

// What the job dialog writes. Unset optionals leave the stored value as it is (or NULL
// in a new row), as the dialog's rules ask.
struct JobEntry {
    QString underCompN;
    QString compNr;
    QString hListGTID;
    bool isDateJob = true;
    QString jobbType;
    QString jobbordre;
    QString jobbdescr;
    QString department;
    std::optional<int> intrvGangTimer;
    std::optional<int> gangTForfall;
    QDate forfDato;               // null clears the column
    std::optional<int> intrvDato; // nothing clears the column
    QString aarMnd;
    QDate sUtstDato;   // null keeps the stored date
    QString myndighet; // empty keeps the stored authority
};

// One sign-out as the history keeps it.
struct HistoryEntry {
    qint64 jobId = 0;
    QString underCompN; // CompNr is written as its main number
    QString gtUtfoert;  // as typed
    QString hvemGJ;
    QDate datoUFRT;
    QString infoHBleG;
};

namespace jobs {

// The job, nothing when no row has `id`, or the reason the read failed.
Result<std::optional<Job>> load(const QSqlDatabase& db, qint64 id);
// The jobs of one component number (exactly that number), in stored order.
Result<JobList> ofComponent(const QSqlDatabase& db, const QString& number);
// Inserts a row when `id` is empty, else updates that row.
Status save(const QSqlDatabase& db, const JobEntry& entry, std::optional<qint64> id);
Status remove(const QSqlDatabase& db, qint64 id);
// The history row and the job's advance together: either both are stored or neither.
Status signOut(QSqlDatabase db, const HistoryEntry& history, const JobAdvance& advance);

} // namespace jobs
