// Today's expired jobs on a large and a small register with the same expired jobs, and
// the results window filled with 10,000 expired jobs against the same list filled from
// memory.
#include "RegisterGenerator.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "planning/JobPlans.h"
#include "search/ExpiredJobs.h"
#include "search/PlanTint.h"
#include "search/TSoekResFrm.h"
#include "ui/KeyedList.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct Register {
    QTemporaryDir dir;
    TDataForm data;
};

void run(QSqlDatabase db, const QString& text, const QVariantList& params = {}) {
    if (Status status = sql::run(db, text, params); !status)
        qFatal("%s: %s", qPrintable(text), qPrintable(status.message()));
}

const QStringList kJobTypes = {"Kon", "Ser", "Kla", "Ves", "Rep"};
const QStringList kDepartments = {"M", "E", "D", "C"};

// Moves every generated job past today and every running-hour job past its counter's
// reading, then adds `calendar` calendar jobs due in the last 60 days and `hours`
// running-hour jobs whose counter has reached them: the same expired jobs in any size,
// spread over 400 sub components, job types and departments as a register's would be.
void setExpired(QSqlDatabase db, int calendar, int hours) {
    const Status status = sql::inTransaction(db, [&] {
        run(db, "UPDATE Jobber SET ForfDato = date(ForfDato, '+1000 days')"
                " WHERE ForfDato IS NOT NULL");
        run(db, "UPDATE Jobber SET GangTForfall = GangTForfall + 100000 WHERE GangTForfall > 0");
        run(db, "INSERT INTO Gangtimer (CompNr, Idag) VALUES ('998', 1000000)");
        for (int i = 0; i < calendar; ++i)
            run(db,
                "INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob, JobbType,"
                " Jobbordre, Department, ForfDato, IntrvDato, AarMnd, GangTForfall,"
                " IntrvGangTimer) VALUES (?, '998', '998', 1, ?, ?, ?, ?, 1, 'Mnds', 0, 0)",
                {QStringLiteral("998.%1").arg(i % 400), kJobTypes[i % kJobTypes.size()],
                 QStringLiteral("Expired job %1").arg(i), kDepartments[i % kDepartments.size()],
                 dates::toIso(dates::today().addDays(-(i % 60)))});
        for (int i = 0; i < hours; ++i)
            run(db,
                "INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob, JobbType,"
                " Jobbordre, Department, AarMnd, GangTForfall, IntrvGangTimer)"
                " VALUES (?, '998', '998', 0, ?, ?, ?, 'Mnds', ?, 500)",
                {QStringLiteral("998.%1").arg(i % 400), kJobTypes[i % kJobTypes.size()],
                 QStringLiteral("Expired hours job %1").arg(i),
                 kDepartments[i % kDepartments.size()], 1 + i * 7});
        return Status::success();
    });
    if (!status)
        qFatal("%s", qPrintable(status.message()));
}

std::unique_ptr<Register> g_large;
std::unique_ptr<Register> g_small;
std::unique_ptr<Register> g_many;

// The databases close while the application object still exists, not after it.
void releaseRegisters() {
    g_large.reset();
    g_small.reset();
    g_many.reset();
}

Register& makeRegister(std::unique_ptr<Register>& slot, int components, int jobs, int calendar,
                       int hours) {
    static const bool released = (qAddPostRoutine(releaseRegisters), true);
    Q_UNUSED(released);
    if (!slot) {
        slot = std::make_unique<Register>();
        const Status created = slot->data.create(slot->dir.filePath("Quorvel.db"));
        QSqlDatabase db = slot->data.db();
        RegisterSize size;
        size.components = components;
        size.jobs = jobs;
        size.history = 0;
        size.spareParts = 0;
        if (!created || !generateRegister(db, size))
            qFatal("cannot generate the register");
        setExpired(db, calendar, hours);
        run(db, "ANALYZE");
    }
    return *slot;
}

// 500 expired jobs in both, 300 by date and 200 by running hours.
Register& largeRegister() {
    return makeRegister(g_large, 20000, 100000, 300, 200);
}

Register& smallRegister() {
    return makeRegister(g_small, 200, 1000, 300, 200);
}

Register& manyExpiredRegister() {
    return makeRegister(g_many, 2000, 10000, 6000, 4000);
}

void printPlan(Register& reg) {
    QSqlQuery plan(reg.data.db());
    if (!sql::exec(plan, "EXPLAIN QUERY PLAN " + TodaysExpiredStatement(),
                   {dates::toIso(dates::today().addDays(1))}))
        return;
    while (plan.next())
        std::fprintf(stderr, "plan: %s\n", qPrintable(plan.value(3).toString()));
}

void todaysQuery(benchmark::State& state, Register& reg) {
    qsizetype rows = 0;
    for (auto _ : state) {
        const Result<JobList> result = RunTodaysExpiredQuery(reg.data.db(), dates::today());
        rows = result ? result->size() : -1;
    }
    state.counters["rows"] = double(rows);
}

// Each search opens a new results window and fills it once, so each iteration fills a new
// window; making it, closing it and freeing what `fill` returns are not timed.
template <typename Fill> void fillNewWindows(benchmark::State& state, Register& reg, Fill fill) {
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TSoekResFrm>(reg.data);
        state.ResumeTiming();
        {
            [[maybe_unused]] const auto kept = fill(*window);
            state.PauseTiming();
            rows = window->JobsListView->topLevelItemCount();
            window.reset();
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Reading the rows and filling the window with them, as "View todays expired jobs" does.
void todaysWindow(benchmark::State& state, Register& reg) {
    fillNewWindows(state, reg, [&reg](TSoekResFrm& window) {
        Result<JobList> result = RunTodaysExpiredQuery(reg.data.db(), dates::today());
        window.FillFromQuery(*result);
        return result;
    });
}

void BM_TodaysQuery_Small(benchmark::State& state) {
    todaysQuery(state, smallRegister());
}
void BM_TodaysQuery_Large(benchmark::State& state) {
    static bool printed = false;
    if (!printed) {
        printed = true;
        printPlan(largeRegister());
    }
    todaysQuery(state, largeRegister());
}
void BM_TodaysWindow_Small(benchmark::State& state) {
    todaysWindow(state, smallRegister());
}
void BM_TodaysWindow_Large(benchmark::State& state) {
    todaysWindow(state, largeRegister());
}

void BM_TodaysQuery_10000(benchmark::State& state) {
    todaysQuery(state, manyExpiredRegister());
}

void BM_FillResults10000_FromQuery(benchmark::State& state) {
    todaysWindow(state, manyExpiredRegister());
}

// The same list widget with the same rows, their estimates and tints, filled from memory.
void BM_FillResults10000_FromMemory(benchmark::State& state) {
    Register& reg = manyExpiredRegister();
    const Result<JobList> expired = RunTodaysExpiredQuery(reg.data.db(), dates::today());
    const Result<QList<planning::JobPlan>> plans =
        planning::planJobs(reg.data.db(), *expired, dates::today(), reg.data.planSettings());
    QList<ui::KeyedRow> rows;
    for (const Job& row : *expired)
        rows.append({row.id,
                     {row.component, row.type, row.name, row.department, row.dueDateText,
                      row.dueHoursText}});
    fillNewWindows(state, reg, [&](TSoekResFrm& window) {
        ui::fillKeyedList(window.JobsListView, rows);
        search::showPlans(window.JobsListView, window.JobsListView->columnCount() - 1, *plans);
        return 0;
    });
}

BENCHMARK(BM_TodaysQuery_Small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysQuery_Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysWindow_Small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysWindow_Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysQuery_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults10000_FromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults10000_FromQuery)->Unit(benchmark::kMillisecond);

} // namespace
