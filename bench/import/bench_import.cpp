// Import of the large register as a ratio to mdb-export of all its tables, measured in
// the same run: the import reads every value as mdb-export does and also writes the
// SQLite file and its indexes. Target: at most 1.5 times mdb-export.

#include "data/LegacyImport.h"
#include "data/LegacyImportReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

const QString kLarge = QStringLiteral(QUORVEL_LEGACY_FIXTURES "/large.mdb");

// Mean seconds of one mdb-export run over all tables, for the import's ratios: real
// time, and processor time (user and system), which a busy machine disturbs less.
double g_exportSeconds = 0;
double g_exportCpuSeconds = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_MdbExportAllTables(benchmark::State& state) {
    LegacyMdbReader reader;
    if (Status status = reader.open(kLarge); !status) {
        state.SkipWithError(qPrintable(status.message()));
        return;
    }
    const QStringList tables = reader.tableNames();
    double total = 0;
    const double cpuStart = cpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& table : tables) {
            QProcess exporter;
            exporter.setStandardOutputFile(QProcess::nullDevice());
            exporter.start(QStringLiteral("mdb-export"), {kLarge, table});
            if (!exporter.waitForFinished(-1) || exporter.exitCode() != 0) {
                state.SkipWithError("mdb-export failed");
                return;
            }
        }
        total += secondsSince(start);
    }
    g_exportSeconds = total / double(state.iterations());
    g_exportCpuSeconds = (cpuSeconds(RUSAGE_CHILDREN) - cpuStart) / double(state.iterations());
}

void BM_ImportLarge(benchmark::State& state) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Quorvel.db"));
    double total = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds(RUSAGE_SELF);
        const Status status = importLegacyDatabase(kLarge, target);
        total += secondsSince(start);
        cpu += cpuSeconds(RUSAGE_SELF) - cpuStart;
        if (!status) {
            state.SkipWithError(qPrintable(status.message()));
            return;
        }
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["rows"] = 141102;
    if (g_exportSeconds > 0 && g_exportCpuSeconds > 0) {
        state.counters["x_mdb_export"] = total / double(state.iterations()) / g_exportSeconds;
        state.counters["cpu_x_mdb_export"] = cpu / double(state.iterations()) / g_exportCpuSeconds;
    }
}

// Real time: the work is mostly reading and writing files, and mdb-export runs in child
// processes whose CPU time the benchmark process would not see.
BENCHMARK(BM_MdbExportAllTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
