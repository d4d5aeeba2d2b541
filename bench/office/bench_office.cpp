// The office database at a fleet's size: 50 vessels of 100,000 jobs each. A snapshot of a
// 100,000-job register applied whole, a package of 2,000 changes applied, and 50 ships
// sending at once over loopback, each package applied exactly once. The packages are the
// ship's own (its journal and snapshot), made from a generated register. Then the fleet
// pages at that size: the fleet page for 20 people at once, and a vessel's overdue list.
#include "FleetData.h"
#include "OfficeFixture.h"
#include "PageLoad.h"
#include "RegisterGenerator.h"
#include "TestHttp.h"
#include "data/RegisterOpen.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "office/FleetSummary.h"
#include "office/PackageIntake.h"
#include "office/VesselCounts.h"
#include "office/VesselToken.h"
#include "sync/PendingPackages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

namespace sync = quorvel::sync;

constexpr int kVessels = 50;
constexpr int kJobs = 100000;
constexpr int kChangeRounds = 8; // packages of 2,000 changes made on the ship
constexpr int kSends = 2;        // packages each of the 50 senders sends

struct Fleet {
    OfficeFixture office;
    QTemporaryDir shipFolder;
    TDataForm ship;
    std::vector<sync::OutgoingPackage> snapshotParts;
    qint64 snapshotSeq = 0;
    std::vector<QByteArray> changes; // 2,000 changes each, Seq after the snapshot in order
    int firstVessel = 0;
    QString failure;
};

std::unique_ptr<Fleet> fleet;

void closeFleet() {
    fleet.reset();
}

// A round of 2,000 changes on the ship: 1,000 jobs advanced and their 1,000 history rows.
Status changeRound(QSqlDatabase& db, int round) {
    return sql::inTransaction(db, [&] {
        const QVariantList range = {round * 1000 + 1, round * 1000 + 1000};
        if (Status status = sql::run(db,
                                     "UPDATE Jobber SET ForfDato = date(coalesce(ForfDato,"
                                     " '2026-01-01'), '+30 days') WHERE ID BETWEEN ? AND ?",
                                     range);
            !status)
            return status;
        return sql::run(db,
                        "INSERT INTO Historikk (JobbID, UNDERCOMPN, CompNr, InfoHBleG, HvemGJ,"
                        " DatoUFRT, GTUtfoert) SELECT ID, UNDERCOMPN, CompNr, 'Filter changed',"
                        " 'AB', '2026-12-17', '' FROM Jobber WHERE ID BETWEEN ? AND ?",
                        range);
    });
}

qint64 lastSeqOf(const QSqlDatabase& db) {
    return sql::scalar(db, "SELECT coalesce(max(Seq), 0) FROM Endringslogg")
        .valueOr(QVariant())
        .toLongLong();
}

QString makeShip(Fleet& made) {
    const QString path = made.shipFolder.filePath("Quorvel.db");
    if (Status status = made.ship.create(path); !status)
        return status.message();
    QSqlDatabase db = made.ship.db();
    RegisterSize size;
    size.jobs = kJobs;
    size.components = kJobs / 5;
    size.history = kJobs;
    if (Status status = generateRegister(db, size); !status)
        return status.message();
    made.snapshotSeq = lastSeqOf(db);
    Result<std::vector<sync::OutgoingPackage>> parts = sync::pendingPackages(db, std::nullopt);
    if (!parts)
        return parts.message();
    made.snapshotParts = std::move(*parts);
    for (int round = 0; round < kChangeRounds; ++round) {
        const qint64 before = lastSeqOf(db);
        if (Status status = changeRound(db, round); !status)
            return status.message();
        Result<std::vector<sync::OutgoingPackage>> packages = sync::pendingPackages(db, before);
        if (!packages)
            return packages.message();
        if (packages->size() != 1 || packages->front().rows != 2000)
            return QStringLiteral("round %1 made %2 packages").arg(round).arg(packages->size());
        made.changes.push_back(packages->front().bytes);
    }
    return {};
}

// The same package as another ship would send it: its register's identity.
QByteArray asShip(const QByteArray& bytes, const QString& identity) {
    Result<sync::Package> package = sync::readPackage(bytes);
    if (!package)
        return {};
    package->manifest.identity = identity;
    Result<QByteArray> written = sync::writePackage(*package);
    return written ? *written : QByteArray();
}

QString identityOf(int vessel) {
    return QStringLiteral("bench-vessel-%1").arg(vessel);
}

// The first vessel takes the ship's snapshot; the other 49 get copies of its rows by SQL
// (the size of the database is what matters, not how it was filled).
QString fillFleet(Fleet& made) {
    pg::Connection& db = made.office.db();
    made.firstVessel = made.office.addVessel(QStringLiteral("Vessel 1"));
    for (const sync::OutgoingPackage& part : made.snapshotParts) {
        const office::Answer answer =
            office::PackageIntake(db, made.office.layout()).take(made.firstVessel, part.bytes);
        if (answer.httpStatus != 200)
            return answer.ack.reason;
    }
    for (int vessel = 2; vessel <= kVessels; ++vessel) {
        const int id = made.office.addVessel(QStringLiteral("Vessel %1").arg(vessel));
        for (const office::TableLayout& table : made.office.layout().tables) {
            QByteArray columns = "row_key";
            for (const QString& column : table.columns)
                columns += ", " + pg::name(column);
            const QByteArray copy = "quorvel." + pg::name(table.table);
            if (Status status =
                    db.run("INSERT INTO " + copy + " (vessel_id, " + columns + ") SELECT $1, " +
                               columns + " FROM " + copy + " WHERE vessel_id = $2",
                           {pg::number(id), pg::number(made.firstVessel)});
                !status)
                return status.message();
        }
        // Level with the ship up to the packages the senders send.
        const qint64 held = made.snapshotSeq + qint64(kChangeRounds - kSends) * 2000;
        if (Status status = db.run("UPDATE quorvel.vessel SET identity = $2, generation = 1,"
                                   " last_seq = $3 WHERE id = $1",
                                   {pg::number(id), identityOf(vessel).toUtf8(), pg::number(held)});
            !status)
            return status.message();
        // Counted as its packages would have counted it.
        if (Status status = office::recountLocked(db, id); !status)
            return status.message();
    }
    return db.run("VACUUM ANALYZE").message();
}

Fleet* theFleet() {
    if (!fleet) {
        qAddPostRoutine(closeFleet);
        fleet = std::make_unique<Fleet>();
        QElapsedTimer clock;
        clock.start();
        fleet->failure = fleet->office.start(true);
        if (fleet->failure.isEmpty())
            fleet->failure = makeShip(*fleet);
        const qint64 shipMs = clock.restart();
        if (fleet->failure.isEmpty())
            fleet->failure = fillFleet(*fleet);
        std::fprintf(stderr, "ship made in %lld ms, fleet filled in %lld ms\n",
                     static_cast<long long>(shipMs), static_cast<long long>(clock.elapsed()));
    }
    return fleet.get();
}

bool ready(benchmark::State& state, Fleet* made) {
    if (!made->failure.isEmpty()) {
        state.SkipWithError(qPrintable(made->failure));
        return false;
    }
    return true;
}

qint64 bytesOf(const std::vector<sync::OutgoingPackage>& parts) {
    qint64 bytes = 0;
    for (const sync::OutgoingPackage& part : parts)
        bytes += part.bytes.size();
    return bytes;
}

// The ship's snapshot (every part) replacing the copy of a vessel among 49 others.
void SnapshotOf100000Jobs(benchmark::State& state) {
    Fleet* made = theFleet();
    if (!ready(state, made))
        return;
    const int vessel = made->firstVessel;
    for (auto _ : state) {
        // Applied again only when its register is new to the vessel: forget what it holds.
        if (!made->office.db().run("UPDATE quorvel.vessel SET identity = '', generation = 0,"
                                   " last_seq = 0 WHERE id = $1",
                                   {pg::number(vessel)})) {
            state.SkipWithError("reset failed");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        for (const sync::OutgoingPackage& part : made->snapshotParts) {
            const office::Answer answer =
                office::PackageIntake(made->office.db(), made->office.layout())
                    .take(vessel, part.bytes);
            if (answer.httpStatus != 200) {
                state.SkipWithError(qPrintable(answer.ack.reason));
                return;
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["parts"] = double(made->snapshotParts.size());
    state.counters["MiB"] = double(bytesOf(made->snapshotParts)) / 1048576.0;
}

// One package of 2,000 changes of the ship's journal, on a vessel among 49 others.
void ChangesPackageOf2000(benchmark::State& state) {
    Fleet* made = theFleet();
    if (!ready(state, made))
        return;
    const int vessel = made->firstVessel;
    size_t next = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (next >= made->changes.size() - kSends) {
            state.SkipWithError("no more packages made");
            return;
        }
        const QByteArray& package = made->changes[next++];
        bytes += package.size();
        QElapsedTimer clock;
        clock.start();
        const office::Answer answer =
            office::PackageIntake(made->office.db(), made->office.layout()).take(vessel, package);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (answer.httpStatus != 200) {
            state.SkipWithError(qPrintable(answer.ack.reason));
            return;
        }
    }
    const double perThousand = double(bytes) / double(next) / 2.0;
    state.counters["bytes_per_1000_changes"] = perThousand;
    // A busy ship: 200 changes a day.
    state.counters["bytes_a_busy_day"] = perThousand * 0.2;
}

// 50 ships at once, each sending its packages over loopback to `quorvel-office serve`.
void FiftyShipsAtOnce(benchmark::State& state) {
    Fleet* made = theFleet();
    if (!ready(state, made))
        return;
    std::vector<std::vector<QByteArray>> packages(kVessels + 1);
    std::vector<QByteArray> tokens(kVessels + 1);
    // The first vessel sends the ship's own packages after those the benchmark above applied.
    for (int vessel = 1; vessel <= kVessels; ++vessel) {
        // A token known only here: the benchmark stands for each ship.
        tokens[size_t(vessel)] = office::newVesselToken();
        if (!made->office.db().run(
                "UPDATE quorvel.vessel SET token_hash = $2::bytea WHERE name = $1",
                {QStringLiteral("Vessel %1").arg(vessel).toUtf8(),
                 "\\x" + office::tokenHash(tokens[size_t(vessel)]).toHex()})) {
            state.SkipWithError("token failed");
            return;
        }
        for (int send = 0; send < kSends; ++send) {
            const QByteArray& package = made->changes[made->changes.size() - kSends + size_t(send)];
            packages[size_t(vessel)].push_back(vessel == 1 ? package
                                                           : asShip(package, identityOf(vessel)));
        }
    }
    ServerProcess server(made->office.cluster().environment());
    if (!server.start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    for (auto _ : state) {
        std::vector<int> failures(kVessels + 1, 0);
        std::vector<std::thread> ships;
        QElapsedTimer clock;
        clock.start();
        for (int vessel = 1; vessel <= kVessels; ++vessel)
            ships.emplace_back([&, vessel] {
                for (const QByteArray& package : packages[size_t(vessel)]) {
                    if (httpRequest(server.port(), "POST", "/api/v1/packages",
                                    tokens[size_t(vessel)], package, 120000)
                            .status != 200)
                        ++failures[size_t(vessel)];
                }
            });
        for (std::thread& ship : ships)
            ship.join();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        int failed = 0;
        for (int count : failures)
            failed += count;
        // Exactly once: every vessel holds each package's 2,000 journal rows, no more.
        const qint64 sentFrom = made->snapshotSeq + qint64(kChangeRounds - kSends) * 2000;
        const qint64 rows = made->office.scalar(
            "SELECT count(*) FROM quorvel.journal WHERE seq > $1", {pg::number(sentFrom)});
        const qint64 level = made->office.scalar(
            "SELECT count(*) FROM quorvel.vessel WHERE last_seq = $1",
            {pg::number(made->snapshotSeq + qint64(made->changes.size()) * 2000)});
        if (failed > 0 || rows != qint64(kVessels) * kSends * 2000 || level != kVessels)
            state.SkipWithError(qPrintable(QStringLiteral("%1 sends failed, %2 journal rows, %3 "
                                                          "vessels level")
                                               .arg(failed)
                                               .arg(rows)
                                               .arg(level)));
        state.counters["packages"] = double(kVessels * kSends);
    }
}

// The pages read the fleet as the benchmarks above left it: the first asking after the
// packages (timed alone) finds every vessel's counts made with its packages, or makes them
// when this benchmark runs alone; a new day's counts are summed from the same.
void FleetPages(benchmark::State& state) {
    Fleet* made = theFleet();
    if (!ready(state, made))
        return;
    const office::OfficeUser user{
        fleetdata::addUser(made->office.db(), QStringLiteral("bench"), true),
        QStringLiteral("bench"), office::OfficeRole::Superintendent};
    if (user.id == 0) {
        state.SkipWithError("no user");
        return;
    }
    ServerProcess server(made->office.cluster().environment(), {"--workers", "20"});
    if (!server.start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QByteArray cookie = signInCookie(server.port(), "bench", fleetdata::kPassword);
    if (cookie.isEmpty()) {
        state.SkipWithError("signing in failed");
        return;
    }
    const QByteArray overdue = "/vessel/" + QByteArray::number(made->firstVessel) + "/overdue";
    for (auto _ : state) {
        const PageTimes first = loadPage(server.port(), "/fleet", cookie, 1, 1);
        const PageTimes fleetPage = loadPage(server.port(), "/fleet", cookie, 20, 25);
        const PageTimes list = loadPage(server.port(), overdue, cookie, 1, 20);
        const PageTimes sorted =
            loadPage(server.port(), overdue + "?sort=job&dir=desc&page=20", cookie, 1, 20);
        const PageTimes crowd = loadPage(server.port(), overdue, cookie, 20, 5);
        // The vessel's other long lists, sorted and paged.
        const QByteArray vessel = "/vessel/" + QByteArray::number(made->firstVessel);
        const std::pair<const char*, QByteArray> lists[] = {
            {"duesoon_p95_ms", vessel + "/duesoon?sort=component&page=5"},
            {"certificates_p95_ms", vessel + "/certificates?sort=due&dir=desc"},
            {"changes_p95_ms", vessel + "/changes?sort=who&page=50"},
            {"history_p95_ms", vessel + "/history?page=100"},
            {"postponements_p95_ms", vessel + "/postponements"}};
        for (const auto& [counter, path] : lists) {
            const PageTimes times = loadPage(server.port(), path, cookie, 1, 10);
            state.counters[counter] = times.p95;
            if (times.failed > 0)
                state.SkipWithError(counter);
        }
        // The fleet's counts on the next day, which the server's clock has not reached yet.
        QElapsedTimer nextDay;
        nextDay.start();
        const Result<QList<office::VesselSummary>> tomorrow =
            office::fleetSummary(made->office.db(), user, QDate::currentDate().addDays(1));
        state.counters["fleet_next_day_ms"] = double(nextDay.nsecsElapsed()) / 1e6;
        if (!tomorrow || tomorrow->size() != kVessels)
            state.SkipWithError("the next day's counts failed");
        state.SetIterationTime(fleetPage.p95 / 1000.0);
        if (first.failed + fleetPage.failed + list.failed + sorted.failed + crowd.failed > 0)
            state.SkipWithError("a page failed");
        state.counters["fleet_first_ms"] = first.max;
        state.counters["fleet_p50_ms"] = fleetPage.p50;
        state.counters["fleet_p95_ms"] = fleetPage.p95;
        state.counters["overdue_p50_ms"] = list.p50;
        state.counters["overdue_p95_ms"] = list.p95;
        state.counters["overdue_sorted_p50_ms"] = sorted.p50;
        state.counters["overdue_sorted_p95_ms"] = sorted.p95;
        state.counters["overdue_20_users_p50_ms"] = crowd.p50;
        state.counters["overdue_20_users_p95_ms"] = crowd.p95;
    }
    const Result<QList<office::VesselSummary>> today =
        office::fleetSummary(made->office.db(), user, QDate::currentDate());
    for (const office::VesselSummary& vessel : today.valueOr({})) {
        if (vessel.id == made->firstVessel)
            state.counters["overdue_jobs"] = double(vessel.overdue);
    }
}

} // namespace

BENCHMARK(SnapshotOf100000Jobs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ChangesPackageOf2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kChangeRounds - kSends);
BENCHMARK(FiftyShipsAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FleetPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
