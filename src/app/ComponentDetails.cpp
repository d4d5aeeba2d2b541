/*
 * Reads one component's specification, jobs, history and spare parts through the stores and turns
 * each into display texts: a Specification of four strings, or rows of cell lists paired with the
 * records' ids rendered as text, index for index. Each loader hands back the store's failing
 * status unchanged, so a failed read never becomes an empty result. loadJobs also keeps the jobs
 * it read beside their rows.
 */
#include "app/ComponentDetails.h"

#include "components/SpecificationStore.h"
#include "data/Dates.h"
#include "jobs/JobListRow.h"
#include "jobs/JobStore.h"
#include "search/ComponentHistory.h"
#include "spares/SparePartStore.h"

namespace details {

namespace {

// Shown in the history's hours column when hoursDone is empty or only whitespace.
const QString kNone = QStringLiteral("-");

// Critical flags appear as Yes/No text in both the specification and the spare parts rows.
QString yesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

Result<Specification> loadSpecification(const QSqlDatabase& db, const QString& number) {
    const Result<std::optional<StoredSpecification>> read = specifications::first(db, number);
    if (!read)
        return read.status();
    // A missing specification is a success with every field empty, so critical is empty rather
    // than "No".
    if (!*read)
        return Specification{};
    const SpecificationEntry& entry = (*read)->entry;
    // Only the first stored specification is shown; its fields fill serial, make, critical text
    // and info in that order.
    return Specification{entry.serieNr, entry.fabrikat, yesNo(entry.critical), entry.divInfo};
}

Result<JobRows> loadJobs(const QSqlDatabase& db, const QString& number) {
    Result<JobList> read = jobs::ofComponent(db, number);
    if (!read)
        return read.status();
    JobRows rows;
    for (const Job& job : *read) {
        rows.ids << QString::number(job.id);
        rows.cells << jobs::listRow(job);
    }
    // Moved only after the loop, which still reads *read; the jobs keep the order of ids and
    // cells.
    rows.jobs = std::move(*read);
    return rows;
}

Result<Rows> loadHistory(const QSqlDatabase& db, const QString& number) {
    const Result<QList<history::ComponentEntry>> read = history::ofComponent(db, number);
    if (!read)
        return read.status();
    Rows rows;
    for (const history::ComponentEntry& entry : *read) {
        rows.ids << QString::number(entry.id);
        // Six cells in the History tab's column order; the stored ISO date is turned into display
        // text with time.
        rows.cells << QStringList{entry.description,
                                  entry.doneBy,
                                  dates::isoToTextWithTime(entry.doneOn),
                                  entry.hoursDone.trimmed().isEmpty() ? kNone : entry.hoursDone,
                                  entry.jobName,
                                  entry.jobType};
    }
    return rows;
}

Result<Rows> loadSpareParts(const QSqlDatabase& db, const QString& number) {
    const Result<QList<SparePart>> read = spareparts::ofComponent(db, number);
    if (!read)
        return read.status();
    Rows rows;
    for (const SparePart& part : *read) {
        rows.ids << QString::number(part.id);
        // Five cells, matching the five columns of the Spare parts list.
        rows.cells << QStringList{part.entry.navn, part.entry.serieNr, part.entry.type,
                                  part.entry.fabrikat, yesNo(part.entry.critical)};
    }
    return rows;
}

} // namespace details
