/*
 * Builds the fixed register that the crash test and its worker share. components() lists mains 601
 * to 605; each has three subs, and each sub has two leaves: 10 numbers per main, 50 in all.
 * counterComponents() keeps the 45 numbers that contain a dot. fillRegister writes, inside one
 * transaction, a counter on each main and kJobs date jobs spread over those 50 numbers, all due on
 * kFirstDue, and returns only whether every insert succeeded.
 */
#include "CrashRegister.h"

#include "data/Dates.h"
#include "data/Sql.h"

namespace crash {

QStringList components() {
    QStringList numbers;
    for (int main = 601; main <= 605; ++main) {
        numbers << QString::number(main);
        for (int sub = 1; sub <= 3; ++sub) {
            numbers << QStringLiteral("%1.%2").arg(main).arg(sub);
            for (int leaf = 1; leaf <= 2; ++leaf)
                numbers << QStringLiteral("%1.%2.%3").arg(main).arg(sub).arg(leaf);
        }
    }
    return numbers;
}

QStringList counterComponents() {
    QStringList numbers;
    for (const QString& number : components()) {
        if (number.contains(QLatin1Char('.')))
            numbers << number;
    }
    return numbers;
}

bool fillRegister(const QSqlDatabase& db) {
    const QStringList numbers = components();
    return sql::inTransaction(
               db,
               [&] {
                   for (int main = 601; main <= 605; ++main) {
                       // The first failed insert returns its status from the lambda, and no later
                       // rows are written.
                       if (Status status =
                               sql::run(db,
                                        QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag,"
                                                       " SistEndret) VALUES (?, 1000, ?)"),
                                        {QString::number(main), dates::toIso(kFirstDue)});
                           !status)
                           return status;
                   }
                   for (int job = 0; job < kJobs; ++job) {
                       // Jobs are dealt out in turn: job 0 goes to 601, job 10 to 602, and so on,
                       // so each of the 50 numbers gets 20 jobs. The component's main is
                       // number.left(3), which works because every main has three digits.
                       const QString number = numbers.at(job % numbers.size());
                       if (Status status = sql::run(
                               db,
                               QStringLiteral(
                                   "INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob,"
                                   " JobbType, Jobbordre, Department, ForfDato, IntrvDato, AarMnd,"
                                   " GangTForfall, IntrvGangTimer) VALUES (?, ?, ?, 1, 'Ser', ?, "
                                   "'M',"
                                   " ?, 1, 'Days', 0, 0)"),
                               {number, number.left(3), number.left(3),
                                QStringLiteral("Job %1").arg(job), dates::toIso(kFirstDue)});
                           !status)
                           return status;
                   }
                   return Status::success();
               })
        .ok();
}

} // namespace crash
