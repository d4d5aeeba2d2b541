// What the office link costs on a satellite link: the bytes of a package of 1,000 journal
// rows, of a busy ship's day (200 changes: sign-outs, job edits, counter readings), and of
// the snapshot a first send (or a restore) makes of a 100,000-job register, with the time
// the ship takes to make each.
#include "LargeRegister.h"
#include "data/Sql.h"
#include "jobs/JobStore.h"
#include "sync/PendingPackages.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int kJobs = 100000;
constexpr int kChangesPerDay = 200;

QSqlDatabase registerDb() {
    return largeRegister(kJobs).data.db();
}

qint64 lastSeq(const QSqlDatabase& db) {
    return sql::scalar(db, "SELECT max(Seq) FROM Endringslogg").valueOr(QVariant()).toLongLong();
}

// A day's changes as a crew makes them, about `changes` journal rows: a sign-out writes two
// (the history row and the job's advance), a job edit and a counter reading one each.
void crewDay(QSqlDatabase db, int changes, QRandomGenerator& random, QDate& day) {
    const qint64 before = lastSeq(db);
    while (lastSeq(db) - before < changes) {
        const qint64 job = random.bounded(1, kJobs);
        Status status = Status::success();
        switch (random.bounded(3)) {
        case 0: {
            HistoryEntry history;
            history.jobId = job;
            history.underCompN = QStringLiteral("101.1");
            history.hvemGJ = QStringLiteral("AB");
            history.datoUFRT = day;
            history.infoHBleG = QStringLiteral("Filter changed, gasket renewed");
            JobAdvance advance;
            advance.kind = JobAdvance::Kind::DueDate;
            advance.dueDate = day.addMonths(3);
            status = jobs::signOut(db, history, advance);
            break;
        }
        case 1:
            status = sql::run(
                db, "UPDATE Jobber SET Jobbdescr = ? WHERE ID = ?",
                {QStringLiteral("Check and adjust, note %1").arg(random.generate() % 1000), job});
            break;
        default:
            status =
                sql::run(db, "UPDATE Gangtimer SET Idag = Idag + 24, SistEndret = ? WHERE Id = ?",
                         {day.toString(Qt::ISODate), random.bounded(1, 100)});
        }
        if (!status)
            qFatal("crew day: %s", qPrintable(status.message()));
    }
    day = day.addDays(1);
}

// The packages after `acknowledged`; counters of their number and bytes.
void measure(benchmark::State& state, QSqlDatabase db, std::optional<qint64> acknowledged,
             qint64 rows) {
    qint64 bytes = 0;
    size_t packages = 0;
    for (auto _ : state) {
        const Result<std::vector<quorvel::sync::OutgoingPackage>> made =
            quorvel::sync::pendingPackages(db, acknowledged);
        if (!made) {
            state.SkipWithError(qPrintable(made.message()));
            return;
        }
        bytes = 0;
        for (const auto& package : *made)
            bytes += package.bytes.size();
        packages = made->size();
    }
    state.counters["packages"] = double(packages);
    state.counters["bytes"] = double(bytes);
    if (rows > 0)
        state.counters["bytes_per_row"] = double(bytes) / double(rows);
}

void Changes(benchmark::State& state) {
    QSqlDatabase db = registerDb();
    QRandomGenerator random(17);
    QDate day(2026, 1, 1);
    const qint64 acknowledged = lastSeq(db);
    crewDay(db, int(state.range(0)), random, day);
    measure(state, db, acknowledged, lastSeq(db) - acknowledged);
    state.counters["rows"] = double(lastSeq(db) - acknowledged);
}

// A month of busy days sent day by day: what each day's send costs on average.
void BusyDays(benchmark::State& state) {
    QSqlDatabase db = registerDb();
    QRandomGenerator random(23);
    QDate day(2026, 6, 1);
    qint64 bytes = 0;
    int days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 acknowledged = lastSeq(db);
        crewDay(db, kChangesPerDay, random, day);
        state.ResumeTiming();
        const auto made = quorvel::sync::pendingPackages(db, acknowledged);
        if (!made || made->size() != 1) {
            state.SkipWithError("a day's package was not made");
            return;
        }
        bytes += made->front().bytes.size();
        ++days;
    }
    state.counters["bytes_per_day"] = double(bytes) / days;
    state.counters["MB_per_year"] = double(bytes) / days * 365 / 1e6;
}

void Snapshot(benchmark::State& state) {
    QSqlDatabase db = registerDb();
    measure(state, db, std::nullopt, 0);
}

} // namespace

BENCHMARK(Changes)->ArgName("rows")->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyDays)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(Snapshot)->Iterations(1)->Unit(benchmark::kSecond);
