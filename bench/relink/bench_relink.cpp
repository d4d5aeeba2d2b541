// Adding and deleting a counter on a sub component with 50 jobs below it must not cost
// more on a large register than on a small one: relinking touches only the branch. Each
// size runs with the change journal (journal:1) and without it (journal:0).
#include "JournalSwitch.h"
#include "RegisterGenerator.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "runhours/CounterStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// A main component numbered 99 (the generator numbers its mains with three digits) with
// a counter, and below it sub component 99.5 whose branch holds 50 jobs.
Status addBranch(QSqlDatabase db) {
    return sql::inTransaction(db, [&db] {
        if (Status s = sql::run(db, "INSERT INTO Gangtimer (CompNr, Idag) VALUES ('99', 1000)"); !s)
            return s;
        for (int i = 0; i < 50; ++i) {
            const QString number =
                i < 10 ? QStringLiteral("99.5") : QStringLiteral("99.5.%1").arg(i % 7);
            if (Status s = sql::run(db,
                                    "INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob,"
                                    " Jobbordre, GangTForfall, IntrvGangTimer) VALUES (?, '99.',"
                                    " '99', 0, 'job', 1500, 500)",
                                    {number});
                !s)
                return s;
        }
        return Status::success();
    });
}

struct Register {
    QTemporaryDir dir;
    TDataForm data;
};

std::map<int, std::unique_ptr<Register>> registers;

// Closed while the application still stands: Qt SQL's own state is gone after main.
void closeRegisters() {
    registers.clear();
}

TDataForm& registerOf(int jobs) {
    if (registers.empty())
        qAddPostRoutine(closeRegisters);
    auto& slot = registers[jobs];
    if (!slot) {
        slot = std::make_unique<Register>();
        Status status = slot->data.create(slot->dir.filePath("Quorvel.db"));
        QSqlDatabase db = slot->data.db();
        RegisterSize size;
        size.jobs = jobs;
        size.components = std::max(200, jobs / 5);
        size.history = 0;
        size.spareParts = 0;
        if (status)
            status = generateRegister(db, size);
        if (status)
            status = addBranch(db);
        if (!status)
            qFatal("register: %s", qPrintable(status.message()));
    }
    return slot->data;
}

void AddAndDeleteCounter(benchmark::State& state) {
    TDataForm& data = registerOf(int(state.range(0)));
    QSqlDatabase db = data.db();
    if (Status status = switchJournal(db, state.range(1) != 0); !status) {
        state.SkipWithError(qPrintable(status.message()));
        return;
    }
    for (auto _ : state) {
        if (!counters::add(db, "99.5", 2000))
            state.SkipWithError("add failed");
        const Result<QVariant> id =
            sql::scalar(db, "SELECT Id FROM Gangtimer WHERE CompNr = '99.5'");
        if (!id.ok() || !counters::remove(db, id->toString()))
            state.SkipWithError("delete failed");
    }
    state.counters["jobs"] = double(sql::count(db, "SELECT count(*) FROM Jobber").valueOr(-1));
}

} // namespace

BENCHMARK(AddAndDeleteCounter)
    ->ArgNames({"jobs", "journal"})
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
