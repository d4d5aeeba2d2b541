/*
 * Relinks jobs to running-hour counters after a counter was added or deleted. RelinkCounterJobs
 * lists every counter of the changed number's main component, then walks the levels from shallow
 * to deep and calls RelinkLevel on each counter of a level. RelinkLevel asks TRunningHourFinder
 * which counter serves that counter now, and rewrites HListGTID for the jobs on or below it.
 * Because deeper levels run later, their UPDATEs overwrite those of shallower ones.
 */
#include "runhours/RelinkCounterJobs.h"

#include "data/ComponentNumber.h"
#include "data/KeptStatements.h"
#include "data/Sql.h"
#include "runhours/TRunningHourFinder.h"

#include <QSqlQuery>

namespace {

// Deeper counters are never used to relink jobs.
constexpr int kDeepestLevel = 10;

// The counters of main component `mainNr` (the main counter and those below it), in
// CompNr order.
Result<QStringList> countersOfBranch(const QSqlDatabase& db, const QString& mainNr) {
    // lower and upper bound the CompNr texts of the components below mainNr, used as the half-open
    // range lower <= CompNr < upper.
    const component::DescendantRange below = component::descendantsOf(mainNr);
    QStringList numbers;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT CompNr FROM Gangtimer"
                                                 " WHERE CompNr = ? OR (CompNr >= ? AND CompNr < ?)"
                                                 " ORDER BY CompNr"),
                                  {mainNr, below.lower, below.upper});
        !status)
        return status;
    // Trimmed before the comparison with `number` in RelinkCounterJobs.
    while (query.next())
        numbers << query.value(0).toString().trimmed();
    return numbers;
}

} // namespace

Status RelinkLevel(const QSqlDatabase& db, const QString& counterNr) {
    // A failed lookup returns before any UPDATE, so no jobs of this counter are touched.
    const Result<QString> target = TRunningHourFinder(db).FindCounterNr(counterNr);
    if (!target)
        return target.status();
    const component::DescendantRange below = component::descendantsOf(counterNr);
    // Each OR term is an index range of its own, so SQLite visits only the branch.
    return sql::runKept(
               db,
               QStringLiteral("UPDATE Jobber SET HListGTID = ?"
                              " WHERE HListGTID = ? OR (HListGTID >= ? AND HListGTID < ?)"
                              " OR UNDERCOMPN = ? OR (UNDERCOMPN >= ? AND UNDERCOMPN < ?)"),
               {*target, counterNr, below.lower, below.upper, counterNr, below.lower, below.upper})
        .status();
}

Status RelinkCounterJobs(const QSqlDatabase& db, const QString& number) {
    const QString mainNr = component::mainNr(number);
    const int changedLevel = component::level(number);
    const Result<QStringList> branch = countersOfBranch(db, mainNr);
    if (!branch)
        return branch.status();
    // The changed number is relinked at its own level before the other counters of that level.
    // This happens even when it is no longer in the branch, as after a delete.
    for (int level = 1; level <= kDeepestLevel; ++level) {
        if (level == changedLevel) {
            if (Status status = RelinkLevel(db, number); !status)
                return status;
        }
        for (const QString& counter : *branch) {
            // `number` was already relinked above, so it is skipped here rather than updated
            // twice.
            if (counter == number || component::level(counter) != level)
                continue;
            if (Status status = RelinkLevel(db, counter); !status)
                return status;
        }
    }
    return Status::success();
}
