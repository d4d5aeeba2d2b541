/*
 * Creates the approval tables and their guards in SQLite. These are a postponement log indexed by
 * job, plus the signature and correction tables with triggers that refuse changes to or deletion
 * of signed history entries, signatures and jobs with signatures. Each function runs its
 * statements in order through runAll and stops at the first failure. Every statement uses IF NOT
 * EXISTS, so running again on an existing database changes nothing.
 */
#include "data/ApprovalTables.h"

#include "data/Sql.h"

#include <QStringList>

namespace schema {

namespace {

// Runs the statements in order and returns the first failing status; statements before it stay
// applied, since no transaction is opened here.
Status runAll(QSqlDatabase& db, const QStringList& statements) {
    for (const QString& statement : statements) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    return Status::success();
}

} // namespace

// The index on JobbID serves lookups of one job's postponements.
Status createPostponementTable(QSqlDatabase& db) {
    return runAll(db, {QStringLiteral("CREATE TABLE IF NOT EXISTS Utsettelser (ID INTEGER PRIMARY"
                                      " KEY AUTOINCREMENT, JobbID INTEGER NOT NULL,"
                                      " GammelForfDato TEXT, NyForfDato TEXT,"
                                      " GammelGangTForfall INTEGER, NyGangTForfall INTEGER,"
                                      " Grunn TEXT NOT NULL, Hvem TEXT, Tidspunkt TEXT NOT NULL)"),
                       QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Utsettelser_JobbID ON"
                                      " Utsettelser (JobbID)")});
}

Status createSignatureTables(QSqlDatabase& db) {
    // Condition shared by two triggers: the history row being deleted or updated (OLD) has a
    // signature.
    const QString signedEntry =
        QStringLiteral("EXISTS (SELECT 1 FROM HistorikkSignatur WHERE HistorikkID = OLD.ID)");
    // The texts are ours; RAISE takes no bound parameter.
    const QString refuseEntry =
        QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(QLatin1String(kSignedEntryKept));
    // HistorikkID is UNIQUE in both tables, so an entry has at most one signature and corrects at
    // most one other entry; the triggers on HistorikkSignatur have no WHEN, so every update or
    // delete of a signature is refused.
    return runAll(
        db,
        {QStringLiteral("CREATE TABLE IF NOT EXISTS HistorikkSignatur (ID INTEGER PRIMARY KEY"
                        " AUTOINCREMENT, HistorikkID INTEGER NOT NULL UNIQUE, JobbID INTEGER, Hvem "
                        "TEXT NOT NULL,"
                        " Tidspunkt TEXT NOT NULL)"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS HistorikkRettelse (ID INTEGER PRIMARY KEY"
                        " AUTOINCREMENT, HistorikkID INTEGER NOT NULL UNIQUE, RetterID INTEGER NOT"
                        " NULL)"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS ix_HistorikkRettelse_RetterID ON"
                        " HistorikkRettelse (RetterID)"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS signed_history_not_deleted BEFORE DELETE ON"
                        " Historikk WHEN %1 %2")
             .arg(signedEntry, refuseEntry),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS signed_history_not_changed BEFORE UPDATE ON"
                        " Historikk WHEN %1 %2")
             .arg(signedEntry, refuseEntry),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS signature_not_removed BEFORE DELETE ON"
                        " HistorikkSignatur %1")
             .arg(refuseEntry),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS signature_not_changed BEFORE UPDATE ON"
                        " HistorikkSignatur %1")
             .arg(refuseEntry),
         QStringLiteral(
             "CREATE TRIGGER IF NOT EXISTS signed_job_not_deleted BEFORE DELETE ON"
             " Jobber WHEN EXISTS (SELECT 1 FROM HistorikkSignatur WHERE JobbID = OLD.ID)"
             " BEGIN SELECT RAISE(ABORT, '%1'); END")
             .arg(QLatin1String(kSignedJobKept))});
}

} // namespace schema
