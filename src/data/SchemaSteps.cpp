/*
 * Lists the numbered layout steps and brings a database up to the last of them. The version lives
 * in SQLite's user_version. runSteps skips each step at or below that version and runs each later
 * one in its own transaction: the journal is paused during the step, then its triggers are made
 * again and a mark is written, then the version is set to the step's number. A failing step stops
 * the run; earlier steps have already set their version.
 */
#include "data/SchemaSteps.h"

#include "data/ApprovalTables.h"
#include "data/CaseBlindColumns.h"
#include "data/Dates.h"
#include "data/FoldedCopies.h"
#include "data/Journal.h"
#include "data/JournalChain.h"
#include "data/ReadingLogTable.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/UsersTable.h"

namespace schema {

const std::vector<Step>& steps() {
    // Versions must rise in list order, since runSteps walks the list in order and currentVersion
    // takes the last entry's number. A new step goes at the end with the next number.
    static const std::vector<Step> all = {
        {1, QStringLiteral("names and numbers compare without regard to case"),
         [](QSqlDatabase& db) { return makeColumnsCaseBlind(db); }},
        {2, QStringLiteral("indexes of the current layout"),
         [](QSqlDatabase& db) { return createIndexes(db); }},
        {3, QStringLiteral("folded copies of the searched supplier columns"),
         [](QSqlDatabase& db) { return createFoldedCopies(db); }},
        {4, QStringLiteral("indexes that carry what the expired-jobs list shows"),
         [](QSqlDatabase& db) { return recreateExpiredJobsIndexes(db); }},
        {5, QStringLiteral("the log of counter readings"),
         [](QSqlDatabase& db) { return createReadingLog(db, dates::today()); }},
        {6, QStringLiteral("readings marked as typed by mistake"),
         [](QSqlDatabase& db) { return addReadingMistakeMark(db); }},
        {7, QStringLiteral("the change journal and the register's identity"),
         [](QSqlDatabase& db) { return journal::create(db); }},
        {8, QStringLiteral("the users who may sign in"),
         [](QSqlDatabase& db) { return createUsersTable(db); }},
        {9, QStringLiteral("the change journal's chain of hashes and its index of whole rows"),
         [](QSqlDatabase& db) { return journal::createChain(db); }},
        {10, QStringLiteral("the postponements of jobs"),
         [](QSqlDatabase& db) { return createPostponementTable(db); }},
        {11, QStringLiteral("signatures and corrections of history entries"),
         [](QSqlDatabase& db) { return createSignatureTables(db); }},
        {12, QStringLiteral("indexes on the time and the user of the change journal's rows"),
         [](QSqlDatabase& db) { return journal::createTimeAndUserIndexes(db); }},
    };
    return all;
}

int currentVersion() {
    // An empty list gives 0.
    return steps().empty() ? 0 : steps().back().version;
}

Status setVersion(QSqlDatabase& db, int version) {
    // PRAGMA takes no bound parameter; the number is ours, never the user's.
    return sql::run(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

int version(const QSqlDatabase& db) {
    const Result<QVariant> value = sql::scalar(db, QStringLiteral("PRAGMA user_version"));
    // A failed read, or a result without a value, gives -1, which runSteps refuses. A new SQLite
    // file reads 0, so every step runs on it.
    return value.ok() && value->isValid() ? value->toInt() : -1;
}

Status runSteps(QSqlDatabase& db, const std::vector<Step>& steps) {
    const int from = version(db);
    if (from < 0)
        return Status::failure(
            QStringLiteral("The layout version of the database cannot be read."));
    for (const Step& step : steps) {
        // Steps at or below the stored version are already done: from version 4, steps 5 to 12 run
        // in order.
        if (step.version <= from)
            continue;
        Status status = sql::inTransaction(db, [&] {
            // A step may rewrite every row: the journal takes it as one whole-register mark,
            // with triggers made again for the columns the step left.
            {
                // The Pause lives only in this block, so the journal is paused for the step alone
                // and is back before the triggers are made and the mark is written.
                const journal::Pause pause(db);
                if (Status done = step.run(db); !done)
                    return done;
            }
            const Result<bool> journaled = journal::exists(db);
            if (!journaled.ok())
                return journaled.status();
            if (*journaled) {
                if (Status kept = journal::createTriggers(db); !kept)
                    return kept;
                if (Status marked =
                        journal::mark(db, QStringLiteral("layout step %1").arg(step.version));
                    !marked)
                    return marked;
            }
            // The version is set in the same transaction as the step, so a step counts as done
            // only together with its changes.
            return setVersion(db, step.version);
        });
        // The failure names the step, as in "The database layout step 5 (the log of counter
        // readings) failed: …", and no later step runs.
        if (!status)
            return Status::failure(QStringLiteral("The database layout step %1 (%2) failed: %3")
                                       .arg(step.version)
                                       .arg(step.what, status.message()));
    }
    return Status::success();
}

} // namespace schema
