// Sign-in (one Argon2id check with the interactive limits), and the change log of 100,000
// journal rows filtered to a month: read with its first screen of lines (log:1) against a
// bare query of the same rows (log:0), every line in words as the printed log needs (log:2),
// and the window's opening (log:3): the month read into the view's model and the first screen
// of lines drawn from it. The window reads its list of user names only when that box is used,
// since finding every name reads the whole journal.
#include "changelog/ChangeLog.h"
#include "changelog/ChangeLogModel.h"
#include "changelog/ChangeWords.h"
#include "changelog/FilterCheck.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "users/Session.h"
#include "users/UserStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kJournalRows = 100000;
constexpr int kFirstScreen = 50;
constexpr int kJobs = 5000;
const QDate kFirstDay(2026, 1, 1);

struct Register {
    QTemporaryDir dir;
    TDataForm data;
};

std::unique_ptr<Register> made;

void closeRegister() {
    made.reset();
}

void check(const Status& status, const char* what) {
    if (!status)
        qFatal("%s: %s", what, qPrintable(status.message()));
}

// 5,000 jobs and a year and a bit of a busy ship's journal: their due dates moved, a row
// every few minutes; one chief engineer.
Register& largeRegister() {
    if (made)
        return *made;
    qAddPostRoutine(closeRegister);
    made = std::make_unique<Register>();
    check(made->data.create(made->dir.filePath("Quorvel.db")), "create");
    const QSqlDatabase db = made->data.db();
    check(users::addUser(db, "Kari", users::Role::ChiefEngineer, "Maskinrom 7"), "user");
    check(sql::inTransaction(db,
                             [&] {
                                 for (int i = 1; i <= kJobs; ++i) {
                                     Status status = sql::run(
                                         db,
                                         "INSERT INTO Jobber (UNDERCOMPN, Jobbordre, ForfDato)"
                                         " VALUES (?, ?, '2027-02-15')",
                                         {QStringLiteral("601.%1").arg(i % 50),
                                          QStringLiteral("Skift filter %1").arg(i)});
                                     if (!status)
                                         return status;
                                 }
                                 return Status::success();
                             }),
          "jobs");
    check(sql::inTransaction(
              db,
              [&] {
                  const QDateTime start(kFirstDay, QTime(0, 0), Qt::UTC);
                  for (int i = 0; i < kJournalRows; ++i) {
                      const QString at = start.addSecs(qint64(i) * 400).toString(Qt::ISODateWithMs);
                      const QString job = QString::number(i % kJobs + 1);
                      Status status = sql::run(
                          db,
                          "INSERT INTO Endringslogg (At, UserName, TxId,"
                          " TableName, RowKey, Op, Before, After) VALUES (?, ?,"
                          " ?, 'Jobber', ?, 'update', ?, ?)",
                          {at, i % 3 ? "Ola" : "Kari", i, job, R"({"ForfDato":"2027-02-01"})",
                           R"({"ForfDato":"2027-02-15"})"});
                      if (!status)
                          return status;
                  }
                  return Status::success();
              }),
          "journal");
    return *made;
}

changelog::Filter march() {
    return {QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, changelog::RecordKind::Any};
}

void SignIn(benchmark::State& state) {
    Register& reg = largeRegister();
    users::Session session(reg.data);
    for (auto _ : state) {
        check(session.signIn("Kari", "Maskinrom 7").status, "sign-in");
        state.PauseTiming();
        check(session.signOut(), "sign-out");
        state.ResumeTiming();
    }
}

void ChangeLogMonth(benchmark::State& state) {
    Register& reg = largeRegister();
    const QSqlDatabase db = reg.data.db();
    const changelog::Filter filter = march();
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<changelog::Entry> entries;
        if (state.range(0) == 0) {
            // The same rows and columns by the same condition, nothing more.
            check(sql::forEachRow(
                      db,
                      "SELECT Seq, At, UserName, TableName, RowKey, Op, Before, After FROM"
                      " Endringslogg WHERE At >= ? AND At < ? ORDER BY Seq DESC",
                      {QDateTime(filter.from, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs),
                       QDateTime(filter.to.addDays(1), QTime(0, 0))
                           .toUTC()
                           .toString(Qt::ISODateWithMs)},
                      [&](const sql::RowReader& row) {
                          entries.push_back({row.integer(0), row.text(1), row.text(2), row.text(3),
                                             row.text(4), row.text(5), row.text(6), row.text(7)});
                      }),
                  "bare query");
        } else if (state.range(0) == 3) {
            check(changelog::read(db, filter, &entries), "change log");
            changelog::ChangeLogModel model;
            model.setEntries(std::move(entries), db);
            for (int row = 0; row < std::min(kFirstScreen, model.rowCount()); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    benchmark::DoNotOptimize(model.index(row, column).data());
            rows = std::size_t(model.rowCount());
            continue;
        } else {
            check(changelog::read(db, filter, &entries), "change log");
            changelog::Subjects subjects(db);
            const std::size_t shown = state.range(0) == 1
                                          ? std::min<std::size_t>(kFirstScreen, entries.size())
                                          : entries.size();
            for (std::size_t i = 0; i < shown; ++i)
                benchmark::DoNotOptimize(changelog::describe(entries[i], subjects));
        }
        rows = entries.size();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(SignIn)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeLogMonth)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);
