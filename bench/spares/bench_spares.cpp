// The supplier search over 10,000 suppliers against the same LIKE query run bare through
// SQLite's own interface, and the spare parts of a component with 50 parts on a register
// of 200,000 parts against one a hundredth the size.
#include "RegisterGenerator.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "spares/SparePartStore.h"
#include "spares/SupplierSearch.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The component the tab benchmark reads: 50 parts of its own, the same in both registers.
const QString kBenchComponent = QStringLiteral("999");
// "Supplier 12", "Supplier 120".."Supplier 129", "Supplier 1200".."Supplier 1299": 111 hits.
const QString kSearchText = QStringLiteral("supplier 12");

struct Register {
    QTemporaryDir dir;
    TDataForm data;
    QString path() const { return dir.filePath(QStringLiteral("Quorvel.db")); }
};

std::unique_ptr<Register> makeRegister(const RegisterSize& size) {
    auto reg = std::make_unique<Register>();
    QSqlDatabase db;
    if (!reg->data.create(reg->path()) || !(db = reg->data.db(), generateRegister(db, size)))
        qFatal("cannot generate the register");
    const Status added = sql::inTransaction(db, [&]() -> Status {
        for (int part = 0; part < 50; ++part)
            if (Status s =
                    sql::run(db,
                             QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, SerieNr)"
                                            " VALUES (?, ?, 'SN')"),
                             {kBenchComponent, QStringLiteral("Bench part %1").arg(part)});
                !s)
                return s;
        return Status::success();
    });
    if (!added)
        qFatal("cannot add the bench component");
    return reg;
}

RegisterSize sized(int components, int spareParts, int suppliers) {
    RegisterSize size;
    size.components = components;
    size.jobs = 100;
    size.history = 100;
    size.counters = 10;
    size.spareParts = spareParts;
    size.suppliers = suppliers;
    return size;
}

Register& supplierRegister() {
    static std::unique_ptr<Register> reg = makeRegister(sized(200, 100, 10000));
    return *reg;
}

Register& largePartsRegister() {
    static std::unique_ptr<Register> reg = makeRegister(sized(20000, 200000, 60));
    return *reg;
}

Register& smallPartsRegister() {
    static std::unique_ptr<Register> reg = makeRegister(sized(200, 2000, 60));
    return *reg;
}

void BM_SupplierSearch(benchmark::State& state) {
    Register& reg = supplierRegister();
    qsizetype hits = 0;
    for (auto _ : state) {
        const Result<QList<Supplier>> found =
            suppliersearch::search(reg.data.db(), QStringLiteral("Name"), kSearchText);
        if (!found)
            qFatal("search failed");
        hits = found->size();
    }
    state.counters["hits"] = double(hits);
}

// The same columns, condition and order, prepared once and stepped through with
// sqlite3 alone; SQLite's own LIKE folds ASCII letters.
void BM_SupplierSearchBareSqlite(benchmark::State& state) {
    Register& reg = supplierRegister();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(reg.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        qFatal("cannot open");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ID, NAVN, ADRESSE, TELEFON, FAX, E_POST, OTHERINF FROM Leverandoer"
                       " WHERE NAVN <> '' AND NAVN LIKE ? ORDER BY ID",
                       -1, &statement, nullptr);
    const QByteArray pattern = ('%' + kSearchText + '%').toUtf8();
    int hits = 0;
    for (auto _ : state) {
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        hits = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 1; column < 7; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++hits;
        }
    }
    state.counters["hits"] = hits;
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void readParts(benchmark::State& state, Register& reg) {
    qsizetype parts = 0;
    for (auto _ : state) {
        const Result<QList<SparePart>> found =
            spareparts::ofComponent(reg.data.db(), kBenchComponent);
        if (!found)
            qFatal("read failed");
        parts = found->size();
    }
    state.counters["parts"] = double(parts);
}

void BM_SparePartsTab_200000Parts(benchmark::State& state) {
    readParts(state, largePartsRegister());
}

void BM_SparePartsTab_2000Parts(benchmark::State& state) {
    readParts(state, smallPartsRegister());
}

} // namespace

BENCHMARK(BM_SupplierSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SupplierSearchBareSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparePartsTab_200000Parts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparePartsTab_2000Parts)->Unit(benchmark::kMicrosecond);
