// What the change journal costs. A sign-out runs with the journal's triggers (journal:1)
// and without them (journal:0) on the same register in one run (the relinking of a
// counter is measured so in bench_relink); the size benchmarks fill a busy ship's year
// (200 changes a day) and ten of them.
#include "JournalSwitch.h"
#include "LargeRegister.h"
#include "backup/CreateBackup.h"
#include "data/Journal.h"
#include "data/RegisterOpen.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "jobs/JobStore.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kJobs = 100000;
constexpr int kChangesPerDay = 200;

// The journal after a year of a busy ship, and the same year repeated for ten.
struct Years {
    QTemporaryDir withoutFolder;
    QTemporaryDir withFolder;
    QString without; // the register with a journal of nothing but its marks
    QString with;    // the same with ten busy years in its journal
    qint64 yearRows = 0;
    qint64 yearBytes = 0;      // the journal rows' own bytes
    qint64 yearFileGrowth = 0; // what the file grew by, the year's history rows included
};

std::unique_ptr<Years> tenYears;

bool prepare(benchmark::State& state, QSqlDatabase db) {
    if (Status status = switchJournal(db, state.range(0) != 0); !status) {
        state.SkipWithError(qPrintable(status.message()));
        return false;
    }
    return true;
}

HistoryEntry signOutOf(qint64 job, const QDate& day) {
    HistoryEntry history;
    history.jobId = job;
    history.underCompN = QStringLiteral("101.1");
    history.hvemGJ = QStringLiteral("AB");
    history.datoUFRT = day;
    history.infoHBleG = QStringLiteral("Filter changed, gasket renewed");
    return history;
}

// A sign-out: the history row and the job's advance, in one transaction.
void SignOut(benchmark::State& state) {
    QSqlDatabase db = largeRegister(kJobs).data.db();
    if (!prepare(state, db))
        return;
    QRandomGenerator random(7);
    QDate day(2026, 1, 1);
    for (auto _ : state) {
        JobAdvance advance;
        advance.kind = JobAdvance::Kind::DueDate;
        advance.dueDate = day.addMonths(1);
        if (!jobs::signOut(db, signOutOf(random.bounded(1, kJobs), day), advance))
            state.SkipWithError("sign-out failed");
        day = day.addDays(1);
    }
}

qint64 fileBytes(const QSqlDatabase& db) {
    return sql::scalar(db, "SELECT page_count * page_size FROM pragma_page_count,"
                           " pragma_page_size")
        .valueOr({})
        .toLongLong();
}

// A busy ship's day of 200 changes: sign-outs (two rows each), readings (the counter and
// its log), job edits and new history notes, as the journal sees them.
Status busyDays(QSqlDatabase db, int days, QRandomGenerator& random) {
    return sql::inTransaction(db, [&] {
        for (int day = 0; day < days; ++day) {
            for (int change = 0; change < kChangesPerDay; ++change) {
                const qint64 job = random.bounded(1, kJobs);
                Status status = Status::success();
                switch (change % 4) {
                case 0:
                    status = sql::run(db,
                                      "INSERT INTO Historikk (JobbID, UNDERCOMPN, CompNr,"
                                      " InfoHBleG, HvemGJ, DatoUFRT) VALUES (?, '101.1', '101',"
                                      " 'Filter changed, gasket renewed', 'AB', '2026-05-01')",
                                      {job});
                    break;
                case 1:
                    status = sql::run(db,
                                      "UPDATE Jobber SET ForfDato = date(coalesce(ForfDato,"
                                      " '2026-01-01'), '+1 month') WHERE ID = ?",
                                      {job});
                    break;
                case 2:
                    status = sql::run(db,
                                      "UPDATE Gangtimer SET Idag = Idag + 24, SistEndret ="
                                      " '2026-05-01' WHERE Id = ?",
                                      {random.bounded(1, 100)});
                    break;
                default:
                    status =
                        sql::run(db, "UPDATE Jobber SET Jobbdescr = ? WHERE ID = ?",
                                 {QStringLiteral("Check and adjust, note %1").arg(change), job});
                }
                if (!status)
                    return status;
            }
        }
        return Status::success();
    });
}

// Copies a register file for a before-and-after pair.
QString copyOf(LargeRegister& source, QTemporaryDir& folder) {
    sql::run(source.data.db(), "PRAGMA wal_checkpoint(TRUNCATE)").swallow();
    const QString copy = folder.filePath("Quorvel.db");
    QFile::copy(source.path(), copy);
    return copy;
}

Years& years() {
    std::unique_ptr<Years>& made = tenYears;
    if (made)
        return *made;
    made = std::make_unique<Years>();
    LargeRegister& large = largeRegister(kJobs);
    QSqlDatabase db = large.data.db();
    if (!switchJournal(db, true))
        qFatal("journal on failed");
    made->without = copyOf(large, made->withoutFolder);
    const qint64 lastBefore =
        sql::scalar(db, "SELECT max(Seq) FROM Endringslogg").valueOr({}).toLongLong();
    const qint64 fileBefore = fileBytes(db);
    QRandomGenerator random(11);
    if (Status status = busyDays(db, 365, random); !status)
        qFatal("busy year: %s", qPrintable(status.message()));
    const qint64 lastOfYear =
        sql::scalar(db, "SELECT max(Seq) FROM Endringslogg").valueOr({}).toLongLong();
    made->yearRows = lastOfYear - lastBefore;
    made->yearBytes =
        sql::scalar(db,
                    "SELECT sum(length(At) + length(UserName) + length(TableName) +"
                    " length(RowKey) + length(Op) + coalesce(length(Before), 0) +"
                    " coalesce(length(After), 0) + 16) FROM Endringslogg WHERE Seq > ?",
                    {lastBefore})
            .valueOr({})
            .toLongLong();
    made->yearFileGrowth = fileBytes(db) - fileBefore;
    // Nine more years: the same year's journal rows again, as a ship's would add up.
    for (int year = 1; year < 10; ++year) {
        if (Status status = sql::run(
                db,
                "INSERT INTO Endringslogg (At, UserName, TxId, TableName, RowKey, Op, Before,"
                " After) SELECT At, UserName, TxId + ?, TableName, RowKey, Op, Before, After"
                " FROM Endringslogg WHERE Seq > ? AND Seq <= ?",
                {year * 1000000, lastBefore, lastOfYear});
            !status)
            qFatal("ten years: %s", qPrintable(status.message()));
    }
    made->with = copyOf(large, made->withFolder);
    return *made;
}

void BusyYear(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(years());
    const Years& y = years();
    state.counters["changes"] = 365.0 * kChangesPerDay;
    state.counters["journal_rows"] = double(y.yearRows);
    state.counters["journal_MB_per_year"] = double(y.yearBytes) / 1e6;
    state.counters["bytes_per_row"] = double(y.yearBytes) / double(y.yearRows);
    state.counters["file_growth_MB"] = double(y.yearFileGrowth) / 1e6;
}

const QString& registerFor(benchmark::State& state) {
    return state.range(0) ? years().with : years().without;
}

// Start-up's part: opening the register through the one open function.
void OpenRegister(benchmark::State& state) {
    const QString path = registerFor(state);
    for (auto _ : state) {
        TDataForm data;
        if (!openRegister(data, path))
            state.SkipWithError("open failed");
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void Backup(benchmark::State& state) {
    TDataForm data;
    if (!openRegister(data, registerFor(state))) {
        state.SkipWithError("open failed");
        return;
    }
    qint64 archive = 0;
    for (auto _ : state) {
        QTemporaryDir destination;
        BackupOutcome outcome;
        if (!createBackup(data, destination.path(), "Vessel", QDate(2036, 1, 1), {}, &outcome))
            state.SkipWithError("backup failed");
        archive = QFileInfo(outcome.archivePath).size();
    }
    state.counters["archive_MB"] = double(archive) / 1e6;
    state.counters["file_MB"] = double(fileBytes(data.db())) / 1e6;
}

} // namespace

BENCHMARK(SignOut)->ArgName("journal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyYear)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(OpenRegister)->ArgName("ten_years")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Backup)
    ->ArgName("ten_years")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
