#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The change journal (Endringslogg): every insert, update and delete of a register table,
// written by triggers in the same transaction as the change, so that no store, tool or
// plain statement can change the register without a row here. Rows of one transaction
// share a TxId; an update carries only the columns it changed, before and after, as JSON.
// A whole-register event (an import, a layout step, a restore) writes one mark row that
// says "from here, take the whole register" instead of a row per changed row.
namespace journal {

inline constexpr char kTable[] = "Endringslogg";

// The tables whose rows are journaled: the ten of the layout, the reading log, and the
// postponements, signatures and corrections the chief engineer approves.
const QStringList& journaledTables();

// Registers the SQL functions the triggers call and the hooks that end a transaction's
// TxId. Every connection that writes a register needs them: a trigger calling a function
// its connection lacks fails the write, so a connection without them cannot skip the
// journal. Safe to call again.
Status attach(const QSqlDatabase& db);

// Who makes the changes on this connection from now on; empty when nobody has signed in.
void setUserName(const QSqlDatabase& db, const QString& name);
QString userName(const QSqlDatabase& db);

// Row journaling switched off on a connection while a whole-register event rewrites rows;
// the event ends with one mark row. Nests; on again when the last pause ends.
class Pause {
public:
    explicit Pause(const QSqlDatabase& db);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

private:
    QSqlDatabase m_db;
};

// The column whose value names a row of `table` in the journal's RowKey, as spelt in
// `columns`: its ID where it has one, the component number for the component tables and the
// specifications, else "rowid" (SQLite's own row number).
QString rowKeyColumn(const QString& table, const QStringList& columns);

Result<bool> exists(const QSqlDatabase& db);

// Creates the journal and the register's identity when missing (a new identity, generation
// 1) and the journal's triggers. Run inside the caller's transaction.
Status create(QSqlDatabase& db);

// Indexes on the time and the user of the journal's rows (the user case-blind), which the
// change log filters on. Run inside the caller's transaction.
Status createTimeAndUserIndexes(QSqlDatabase& db);

// Drops and creates again every journal trigger from the columns the tables hold now, so
// a column added or a table rebuilt is journaled as it stands. Run after any layout change.
Status createTriggers(QSqlDatabase& db);
// Drops the triggers that write the journal (not the journal's own guards).
Status dropTriggers(QSqlDatabase& db);

// One mark row: `event` names what happened ("import of Quorvel.mdb").
Status mark(const QSqlDatabase& db, const QString& event);

// One event row that changes no register row (a sign-in, a password change): `details`
// (never a secret) with "event" set to `what`, about the user `subject`.
Status event(const QSqlDatabase& db, const QString& what, const QString& subject,
             QJsonObject details = {});

// What names this register's changes for the office: identity, and the generation that
// every restore moves on.
struct RegisterIdentity {
    QString identity;
    int generation = 0; // 0 when the register has no journal yet
};
RegisterIdentity identityOf(const QSqlDatabase& db);

// Moves the register on to a generation above both its own and `atLeastAbove` (the
// generation of the register it replaces), starting it with a mark row, in one
// transaction. Seq goes on from the register's own journal.
Status startGeneration(QSqlDatabase& db, int atLeastAbove, const QString& event);

} // namespace journal
