/*
 * Gives a generated register a demo crew. It adds the chief engineer and the engineer, then sets
 * the journal's user name to whoever does each piece of work: the engineer reads the first
 * counters, and the chief engineer postpones a few due calendar jobs and signs older history
 * entries. Each step runs only if the ones before returned a successful Status. The journal's user
 * name is cleared at the end whether or not they did. The work is dated a few mornings back from
 * today, so it appears as recent past activity.
 */
#include "DemoCrew.h"

#include "approval/HistorySigning.h"
#include "data/Dates.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "postpone/PostponeRules.h"
#include "postpone/PostponeStore.h"
#include "runhours/CounterStore.h"
#include "users/DemoUsers.h"
#include "users/UserStore.h"

#include <QDateTime>
#include <QList>

namespace demo {
using namespace users::demo;
namespace {

// A morning `daysAgo` days before today: the crew's work lies in the recent past.
QDateTime morning(int daysAgo) {
    return QDateTime(dates::today().addDays(-daysAgo), QTime(9, 30));
}

// Collects the first column of each row as an integer, in row order; a failed query returns its
// Status instead of a partial list.
Result<QList<qint64>> ids(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QList<qint64> found;
    const Status read = sql::forEachRow(
        db, text, params, [&found](const sql::RowReader& row) { found.append(row.integer(0)); });
    if (!read)
        return read;
    return found;
}

// Calendar jobs due about now, each put off by three weeks with a reason.
Status postponeJobs(QSqlDatabase& db) {
    // Three reasons, so the LIMIT below picks at most three jobs, and each job takes the reason at
    // its own position.
    const QStringList reasons = {QStringLiteral("Waiting for spare parts from the maker."),
                                 QStringLiteral("Vessel in port only from next month."),
                                 QStringLiteral("Class surveyor attends at the next call.")};
    // Calendar jobs not under main component 112, due between ten days ago and twenty days ahead,
    // lowest IDs first.
    const Result<QList<qint64>> jobs =
        ids(db,
            QStringLiteral("SELECT ID FROM Jobber WHERE IsDateJob = 1 AND CompNr <> '112'"
                           " AND ForfDato BETWEEN ? AND ? ORDER BY ID LIMIT ?"),
            {dates::toIso(dates::today().addDays(-10)), dates::toIso(dates::today().addDays(20)),
             reasons.size()});
    if (!jobs)
        return jobs.status();
    for (qsizetype i = 0; i < jobs->size(); ++i) {
        const Result<std::optional<postpone::DueNow>> due = postpone::readDue(db, jobs->at(i));
        if (!due)
            return due.status();
        if (!*due)
            return Status::failure(QStringLiteral("Job %1 vanished.").arg(jobs->at(i)));
        // Three weeks after the later of the due date and today, so an overdue job is not put off
        // to a day already past: due five days ago gives today plus 21, due ten days ahead gives
        // today plus 31.
        const QDate later = std::max((*due)->dueDate, dates::today()).addDays(21);
        const auto checked = postpone::checkPostponement(**due, dates::toText(later), reasons.at(i),
                                                         dates::today(), {});
        if (const auto* problem = std::get_if<FormProblem>(&checked))
            return Status::failure(problem->message);
        // The first job is stored three mornings ago, the next two, the last one, so the
        // postponements follow one another in time.
        if (Status stored = postpone::store(db, std::get<postpone::Postponement>(checked),
                                            QString::fromLatin1(kChiefEngineer), morning(3 - i));
            !stored)
            return stored;
    }
    return Status::success();
}

// A dozen entries of one to three months ago signed; the rest wait for the chief engineer in
// "Sign history..".
Status signHistory(QSqlDatabase& db) {
    const Result<QList<qint64>> entries =
        ids(db,
            QStringLiteral(
                "SELECT ID FROM Historikk WHERE DatoUFRT BETWEEN ? AND ? ORDER BY ID LIMIT 12"),
            {dates::toIso(dates::today().addDays(-90)), dates::toIso(dates::today().addDays(-30))});
    if (!entries)
        return entries.status();
    // No entries in that window: nothing to sign, and signEntries is not called.
    if (entries->isEmpty())
        return Status::success();
    return approval::signEntries(db, *entries, QString::fromLatin1(kChiefEngineer),
                                 QString::fromLatin1(kPassword), morning(7));
}

// The engineer's morning round: a day's running hours on the first few counters.
Status readCounters(const QSqlDatabase& db) {
    // All readings are collected before any is written, so the updates run only after the read has
    // finished.
    QList<QPair<QString, int>> readings;
    const Status read =
        sql::forEachRow(db, QStringLiteral("SELECT Id, Idag FROM Gangtimer ORDER BY Id LIMIT 4"),
                        {}, [&readings](const sql::RowReader& row) {
                            // The new reading is the counter's current hours plus 24, a full day
                            // of running.
                            readings.append({row.text(0), int(row.integer(1)) + 24});
                        });
    if (!read)
        return read;
    for (const auto& [id, hours] : readings) {
        if (Status stored = counters::updateReading(db, id, hours); !stored)
            return stored;
    }
    return Status::success();
}

} // namespace

Status addCrew(QSqlDatabase& db) {
    const QString password = QString::fromLatin1(kPassword);
    // Users are added before any work, so the names the work is logged under exist; a failure here
    // returns before the journal name is touched.
    if (Status added = users::addUser(db, QString::fromLatin1(kChiefEngineer),
                                      users::Role::ChiefEngineer, password);
        !added)
        return added;
    if (Status added =
            users::addUser(db, QString::fromLatin1(kEngineer), users::Role::Engineer, password);
        !added)
        return added;
    // Each one's work stands under their name in the change log.
    journal::setUserName(db, QString::fromLatin1(kEngineer));
    // readCounters runs under the engineer's name, the remaining steps under the chief engineer's,
    // each only if the step before succeeded.
    Status status = readCounters(db);
    journal::setUserName(db, QString::fromLatin1(kChiefEngineer));
    if (status)
        status = postponeJobs(db);
    if (status)
        status = signHistory(db);
    // Cleared on every path, so later writes on this connection are not put under a crew member's
    // name.
    journal::setUserName(db, QString());
    return status;
}

} // namespace demo
