// The supplier search over 10,000 suppliers against the same LIKE query run bare through
// SQLite's own interface, and the spare parts of a component with 50 parts on a register
// of 200,000 parts against one a hundredth the size.
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "spares/SparePartStore.h"
#include "spares/SupplierSearch.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The component the tab benchmark reads: 50 parts of its own, the same in both registers.
const QString kBenchComponent = QStringLiteral("999");
// "Supplier 12", "Supplier 120".."Supplier 129", "Supplier 1200".."Supplier 1299": 111 hits.
const QString kSearchText = QStringLiteral("supplier 12");

// The database path is kept in one place because both TDataForm and the bare SQLite connection
// open the same file.
struct Register {
    QTemporaryDir dir;
    TDataForm data;
    QString path() const { return dir.filePath(QStringLiteral("Quorvel.db")); }
};

// `components` component numbers with `parts` spare parts spread over them, `suppliers`
// suppliers, and the bench component's 50 parts. The same sizes give the same rows.
std::unique_ptr<Register> makeRegister(int components, int parts, int suppliers) {
    auto reg = std::make_unique<Register>();
    if (!reg->data.create(reg->path()))
        qFatal("cannot create the register");
    QSqlDatabase db = reg->data.db();
    const Status written = sql::inTransaction(db, [&]() -> Status {
        QSqlQuery supplier(db);
        supplier.prepare(QStringLiteral("INSERT INTO Leverandoer (NAVN, ADRESSE, TELEFON, E_POST,"
                                        " PostNr, Kommune) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= suppliers; ++i) {
            supplier.addBindValue(QStringLiteral("Supplier %1 AS").arg(i));
            supplier.addBindValue(QStringLiteral("Kaiveien %1").arg(i));
            // The modulo binds before the addition, so i = 2 gives 100000 + 14 = 100014.
            supplier.addBindValue(QStringLiteral("+47 70 %1").arg(100000 + i * 7 % 900000));
            supplier.addBindValue(QStringLiteral("post%1@supplier.example").arg(i));
            supplier.addBindValue(QString::number(1000 + i % 9000));
            supplier.addBindValue(QStringLiteral("Ålesund"));
            if (!supplier.exec())
                return Status::failure(QStringLiteral("supplier"));
        }
        QSqlQuery part(db);
        part.prepare(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, SerieNr, Type,"
                                    " Fabrikat, KFSikkerhet, Leverandoer) VALUES (?, ?, ?, 'Std',"
                                    " 'Maker', 0, 'Supplier 1 AS')"));
        // The last 50 rows (i >= parts) all go to kBenchComponent, so it has 50 parts in every
        // register, whatever the size.
        for (int i = 0; i < parts + 50; ++i) {
            part.addBindValue(
                i >= parts
                    ? kBenchComponent
                    : QStringLiteral("%1.%2").arg(100 + i % 800).arg(i % (components / 800 + 1)));
            part.addBindValue(QStringLiteral("Part %1").arg(i));
            part.addBindValue(QStringLiteral("SN-%1").arg(i));
            if (!part.exec())
                return Status::failure(QStringLiteral("part"));
        }
        // All suppliers and parts are written in one transaction; the first failed insert returns
        // a failure and qFatal follows.
        return Status::success();
    });
    if (!written)
        qFatal("cannot fill the register");
    return reg;
}

Register& supplierRegister() {
    // Built on first use and kept until the process exits. It holds 10,000 suppliers and only 100
    // parts, since it serves the supplier search alone.
    static std::unique_ptr<Register> reg = makeRegister(200, 100, 10000);
    return *reg;
}

Register& largePartsRegister() {
    // The large and small registers differ a hundredfold in parts but hold the same 50 bench
    // parts, so any difference in time comes from the table size.
    static std::unique_ptr<Register> reg = makeRegister(20000, 200000, 60);
    return *reg;
}

Register& smallPartsRegister() {
    static std::unique_ptr<Register> reg = makeRegister(200, 2000, 60);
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

// The same columns and order with SQLite's own LIKE (which folds ASCII letters only),
// prepared once and stepped through with sqlite3 alone.
void BM_SupplierSearchBareSqlite(benchmark::State& state) {
    Register& reg = supplierRegister();
    sqlite3* db = nullptr;
    // A second read-only connection is opened beside Qt's, so the bare statement does not go
    // through Qt SQL.
    if (sqlite3_open_v2(reg.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        qFatal("cannot open");
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(
        db,
        "SELECT ID, NAVN, ADRESSE, TELEFON, FAX, E_POST, OTHERINF FROM Leverandoer"
        " WHERE NAVN LIKE ? ORDER BY ID",
        -1, &statement, nullptr);
    if (prepared != SQLITE_OK)
        qFatal("cannot prepare: %s", sqlite3_errmsg(db));
    // Wrapping the text in % makes LIKE match it anywhere in NAVN.
    const QByteArray pattern = ('%' + kSearchText + '%').toUtf8();
    int hits = 0;
    for (auto _ : state) {
        // The statement is reset and rebound each iteration. SQLITE_STATIC is valid because
        // pattern outlives the loop.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        hits = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Columns 1 through 6 are fetched and the ID in column 0 is skipped; DoNotOptimize
            // keeps the fetches from being optimised away.
            for (int column = 1; column < 7; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++hits;
        }
    }
    state.counters["hits"] = hits;
    // The statement is finalised before the connection closes.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Only the last iteration's part count is kept, and it should be 50 in both registers.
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

// Microseconds are used here because these queries run far faster than the millisecond benchmarks
// of the other files.
BENCHMARK(BM_SupplierSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SupplierSearchBareSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparePartsTab_200000Parts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparePartsTab_2000Parts)->Unit(benchmark::kMicrosecond);
