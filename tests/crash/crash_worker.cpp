// Writes to the register until it is killed: signs out jobs one after another, or adds
// and deletes counters, through the same store code as the windows. Prints "ready" once
// the database is open.
#include "CrashRegister.h"
#include "data/Dates.h"
#include "data/RegisterOpen.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "jobs/JobRules.h"
#include "jobs/JobStore.h"
#include "runhours/CounterStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Signs out one job: it loads the job, works out its next due date with AdvanceJob and stores the
// history row together with the advance in one jobs::signOut call. A missing job or an advance
// that cannot be made returns a failure, which stops the worker.
Status signOutOne(const QSqlDatabase& db, qint64 id) {
    const Result<std::optional<Job>> loaded = jobs::load(db, id);
    if (!loaded)
        return loaded.status();
    if (!loaded->has_value())
        return Status::failure(QStringLiteral("job %1 is gone").arg(id));
    const Job& job = **loaded;
    // Done on the day it fell due, so the next due day is one later.
    const QDate done = job.due.dueDate;
    SignOutFacts facts;
    facts.intervalCount = job.intervalCountText;
    facts.intervalUnit = job.intervalUnit;
    // The count and the unit come from the job itself, so the advance follows the job's own
    // interval.
    const std::variant<JobAdvance, AdvanceProblem> advance = AdvanceJob(facts, done);
    if (!std::holds_alternative<JobAdvance>(advance))
        return Status::failure(QStringLiteral("job %1 cannot advance").arg(id));
    HistoryEntry history;
    history.jobId = id;
    history.underCompN = job.component;
    history.hvemGJ = QStringLiteral("Crash test");
    history.datoUFRT = done;
    history.infoHBleG = QStringLiteral("Signed out before the power went");
    // The history row and the advance go to jobs::signOut together; the crash test checks that one
    // is never stored without the other.
    return jobs::signOut(db, history, std::get<JobAdvance>(advance));
}

// Flips the counter on one component: if Gangtimer has a row for it, that row is removed,
// otherwise a counter is added with the value 500. Repeated calls therefore keep adding and
// deleting counters on the same components.
Status toggleCounter(const QSqlDatabase& db, const QString& number) {
    const Result<QVariant> id =
        sql::scalar(db, QStringLiteral("SELECT Id FROM Gangtimer WHERE CompNr = ?"), {number});
    if (!id.ok())
        return id.status();
    // An invalid value means that no row was found.
    if (id->isValid())
        return counters::remove(db, id->toString());
    return counters::add(db, number, 500);
}

} // namespace

// Expects three arguments: the mode, the database path and the seed. It exits with 2 on bad usage,
// and with 1 if the database fails to open or any write fails.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: crash_worker signout|counters DATABASE SEED\n");
        return 2;
    }
    dates::setFormat(QStringLiteral("dd.MM.yyyy"));
    TDataForm data;
    if (Status status = openRegister(data, args.at(2)); !status) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message()));
        return 1;
    }
    // Flushing matters here: the test waits for this line before it starts its random delay, and
    // piped output might otherwise stay in the buffer.
    std::printf("ready\n");
    std::fflush(stdout);
    // The same seed gives the same order of jobs or components, so a failing round can be
    // replayed.
    QRandomGenerator random(args.at(3).toUInt());
    const QStringList counterComponents = crash::counterComponents();
    const QSqlDatabase db = data.db();
    for (;;) {
        // bounded(1, kJobs + 1) excludes its upper bound, so ids run from 1 to kJobs.
        const Status status =
            args.at(1) == QLatin1String("signout")
                ? signOutOne(db, random.bounded(1, crash::kJobs + 1))
                : toggleCounter(
                      db, counterComponents.at(random.bounded(int(counterComponents.size()))));
        // A write that fails ends the process. The test then finds the worker no longer running
        // before its kill, and reports that.
        if (!status) {
            std::fprintf(stderr, "%s\n", qPrintable(status.message()));
            return 1;
        }
    }
}
