// Plans on the 100,000-job register with 50 counters and three years of daily readings
// (54,750 log rows): the due-soon list against today's expired list, and the Jobs tab
// with its estimates against the tab without them.
#include "RegisterGenerator.h"
#include "app/ComponentDetails.h"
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
#include <memory>

namespace {

// Each counter gets kLogDays rows, so 50 counters give 50 × 1095 = 54,750 log rows; the same
// constant also sets each counter's current reading in writeReadingLog.
constexpr int kLogDays = 3 * 365;
// This is the LIMIT of the component query in bigRegister, so tabComponents can hold fewer names
// if fewer components have running-hour jobs.
constexpr int kTabComponents = 20;

// Members are destroyed in reverse order, so data closes its database before dir removes the
// temporary directory that holds the file.
struct Register {
    QTemporaryDir dir;
    TDataForm data;
    QStringList tabComponents; // components with running-hour jobs, whose tabs are filled
};

// Built on the first benchmark that calls bigRegister and shared by every benchmark in this file,
// so generating the register is never timed.
std::unique_ptr<Register> g_register;

// Runs as a Qt post routine, so the register closes while the application object still exists.
void releaseRegister() {
    g_register.reset();
}

// Any failed statement ends the whole run through qFatal, printing the statement text and the
// status message.
void run(QSqlDatabase db, const QString& text, const QVariantList& params = {}) {
    if (Status status = sql::run(db, text, params); !status)
        qFatal("%s: %s", qPrintable(text), qPrintable(status.message()));
}

// A day's reading for every day of three years, each counter at its own rate (5 to 24
// hours a day) and ending at its current reading.
void writeReadingLog(QSqlDatabase db) {
    // The counter updates and all log rows go through one transaction; a qFatal inside it ends the
    // process rather than returning a failure.
    const Status status = sql::inTransaction(db, [&] {
        QList<std::pair<QString, int>> counters;
        QSqlQuery read(db);
        if (!sql::exec(read, "SELECT CompNr FROM Gangtimer ORDER BY Id"))
            qFatal("cannot read the counters");
        // Counters are read in Id order, so each one always gets the same rate. For example, i=0
        // gives 5, i=1 gives 12 and i=3 gives 5 + 21 % 20 = 6, so rates stay between 5 and 24.
        for (int i = 0; read.next(); ++i)
            counters.append({read.value(0).toString(), 5 + (i * 7) % 20});
        QSqlQuery insert(db);
        // The insert is prepared once and rebound for every row, which avoids parsing the
        // statement 54,750 times.
        if (!insert.prepare("INSERT INTO GangtimerLogg (CompNr, Idag, Dato, Registrert)"
                            " VALUES (?, ?, ?, ?)"))
            qFatal("cannot prepare the log insert");
        const QDate today = dates::today();
        for (const auto& [number, rate] : counters) {
            // The reading climbs by the counter's rate each day and ends at this value. With rate
            // 5, current is 40000 + 5 × 1095 = 45,475, and the oldest row (back = 1094) reads
            // 45,475 − 5,470 = 40,005.
            const int current = 40000 + rate * kLogDays;
            run(db, "UPDATE Gangtimer SET Idag = ?, SistEndret = ? WHERE CompNr = ?",
                {current, dates::toIso(today), number});
            // Rows are written from the oldest day to today, so today's row (back = 0) holds
            // exactly the reading stored in Gangtimer.
            for (int back = kLogDays - 1; back >= 0; --back) {
                const QString day = dates::toIso(today.addDays(-back));
                insert.addBindValue(number);
                insert.addBindValue(current - rate * back);
                insert.addBindValue(day);
                // Every row has the same time of day, so Registrert differs from row to row only
                // by its date.
                insert.addBindValue(day + " 08:00:00");
                if (!insert.exec())
                    qFatal("cannot write the log");
            }
        }
        return Status::success();
    });
    if (!status)
        qFatal("%s", qPrintable(status.message()));
}

Register& bigRegister() {
    // The function-local static is initialised only once, so the post routine is registered a
    // single time however often bigRegister is called.
    static const bool released = (qAddPostRoutine(releaseRegister), true);
    Q_UNUSED(released);
    if (!g_register) {
        g_register = std::make_unique<Register>();
        Register& reg = *g_register;
        const Status created = reg.data.create(reg.dir.filePath("Quorvel.db"));
        QSqlDatabase db = reg.data.db();
        RegisterSize size;
        size.components = 20000;
        size.jobs = 100000;
        size.counters = 50;
        // No history or spare parts are generated, so the register holds only components, jobs and
        // counters.
        size.history = 0;
        size.spareParts = 0;
        if (!created || !generateRegister(db, size))
            qFatal("cannot generate the register");
        writeReadingLog(db);
        // ANALYZE runs after all rows are written, so SQLite's planner has statistics for the
        // filled tables before any timing starts.
        run(db, "ANALYZE");
        QSqlQuery components(db);
        // Takes the first kTabComponents values of UNDERCOMPN, in sorted order, among those with
        // at least one job where GangTForfall > 0.
        if (!sql::exec(components,
                       "SELECT UNDERCOMPN FROM Jobber WHERE GangTForfall > 0"
                       " GROUP BY UNDERCOMPN ORDER BY UNDERCOMPN LIMIT ?",
                       {kTabComponents}))
            qFatal("cannot choose the components");
        while (components.next())
            reg.tabComponents << components.value(0).toString();
        // Each count reports -1 if its query fails.
        std::fprintf(stderr, "register: %d jobs, %d counters, %d log rows\n",
                     sql::count(db, "SELECT count(*) FROM Jobber").valueOr(-1),
                     sql::count(db, "SELECT count(*) FROM Gangtimer").valueOr(-1),
                     sql::count(db, "SELECT count(*) FROM GangtimerLogg").valueOr(-1));
    }
    return *g_register;
}

void BM_TodaysExpired_Query(benchmark::State& state) {
    Register& reg = bigRegister();
    qsizetype rows = 0;
    // Only the size from the last iteration is kept for the counter.
    for (auto _ : state)
        rows = RunTodaysExpiredQuery(reg.data.db(), dates::today())->size();
    state.counters["rows"] = double(rows);
}

void BM_DueSoon_Query(benchmark::State& state) {
    Register& reg = bigRegister();
    qsizetype rows = 0;
    for (auto _ : state)
        rows =
            planning::jobsDueSoon(reg.data.db(), dates::today(), reg.data.planSettings())->size();
    state.counters["rows"] = double(rows);
}

// The lists as the user gets them: the query and the results window filled.
void BM_TodaysExpired_List(benchmark::State& state) {
    Register& reg = bigRegister();
    // One window is created outside the loop and refilled on every iteration, so building the
    // window is not timed.
    TSoekResFrm window(reg.data);
    for (auto _ : state)
        window.FillFromQuery(*RunTodaysExpiredQuery(reg.data.db(), dates::today()));
    state.counters["rows"] = window.JobsListView->topLevelItemCount();
}

// The expired list as it was before the plans: the same rows without estimates and tints.
void BM_TodaysExpired_ListWithoutPlans(benchmark::State& state) {
    Register& reg = bigRegister();
    TSoekResFrm window(reg.data);
    for (auto _ : state) {
        // This runs the same query as BM_TodaysExpired_List. The seventh cell is an empty string,
        // and no plans are computed.
        const Result<JobList> expired = RunTodaysExpiredQuery(reg.data.db(), dates::today());
        QList<ui::KeyedRow> rows;
        for (const Job& row : *expired)
            rows.append({QString::number(row.id),
                         {row.component, row.type, row.name, row.department, row.dueDateText,
                          row.dueHoursText, QString()}});
        ui::fillKeyedList(window.JobsListView, rows);
    }
    state.counters["rows"] = window.JobsListView->topLevelItemCount();
}

void BM_DueSoon_List(benchmark::State& state) {
    Register& reg = bigRegister();
    TSoekResFrm window(reg.data);
    for (auto _ : state)
        window.FillFromPlans(
            *planning::jobsDueSoon(reg.data.db(), dates::today(), reg.data.planSettings()));
    state.counters["rows"] = window.JobsListView->topLevelItemCount();
}

// The Jobs tab of 20 components with running-hour jobs, filled one after the other as
// when the user walks the tree, without and with the estimates and tints.
void jobsTab(benchmark::State& state, bool withPlans) {
    Register& reg = bigRegister();
    // The list is parented to page, so it is deleted with page when the function returns.
    QWidget page;
    // The tab's six columns and "Estimated".
    auto* list = new QTreeWidget(&page);
    list->setColumnCount(7);
    qint64 rows = 0;
    for (auto _ : state) {
        for (const QString& number : reg.tabComponents) {
            // Loading and filling happen once per component on each iteration, in the order of
            // tabComponents.
            const Result<details::JobRows> jobs = details::loadJobs(reg.data.db(), number);
            QList<ui::KeyedRow> keyed;
            for (qsizetype row = 0; row < jobs->ids.size(); ++row)
                keyed.append({jobs->ids.at(row), jobs->cells.at(row)});
            ui::fillKeyedList(list, keyed);
            if (withPlans)
                search::showPlans(list, 6, reg.data.db(), reg.data.planSettings(), jobs->jobs);
            // This sum covers every component on every iteration, and the counter below divides it
            // out.
            rows += list->topLevelItemCount();
        }
    }
    // This is the mean row count per fill. For example, 3 iterations × 20 components = 60 fills,
    // and 1,200 rows over 60 fills give 20.
    state.counters["rows/fill"] =
        double(rows) / double(state.iterations() * reg.tabComponents.size());
}

void BM_JobsTab_WithoutEstimates(benchmark::State& state) {
    jobsTab(state, false);
}
void BM_JobsTab_WithEstimates(benchmark::State& state) {
    jobsTab(state, true);
}

// The benchmarks are registered in this order, and each reports its time in milliseconds.
BENCHMARK(BM_TodaysExpired_Query)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueSoon_Query)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysExpired_List)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysExpired_ListWithoutPlans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueSoon_List)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobsTab_WithoutEstimates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobsTab_WithEstimates)->Unit(benchmark::kMillisecond);

} // namespace
