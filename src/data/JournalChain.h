#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Tamper evidence for the change journal: each row carries a hash over its content and the
// hash of the row before it, so a row changed, removed or put in between by another tool no
// longer fits the chain; the register's identity row keeps the newest row's Seq and hash,
// so a chain cut short at its end is seen too. Without a secret, whoever holds the file can
// rebuild the whole chain: only chain heads kept elsewhere (the office) show that.
namespace journal {

// Registers journal_chain(previous hash, Seq, At, UserName, TxId, TableName, RowKey, Op,
// Before, After) on `handle`: the row's hash as lower-case hex. Answers SQLite's result code.
int registerChainFunction(sqlite3* handle);

// The layout step that chains the journal: the Hash column (and an 'event' kind of row for
// sign-ins and the like), every existing row hashed in Seq order, the trigger that hashes each
// new row, the head kept with the register's identity, and an index of the rows' whole images
// (inserts and deletes) by table and key. Run inside the caller's
// transaction, on a register that has the journal.
Status createChain(QSqlDatabase& db);

// What walking the chain found.
struct ChainCheck {
    bool intact = true;
    qint64 rows = 0;     // rows walked
    qint64 brokenAt = 0; // Seq of the first row that does not fit; 0 when the end is missing
    QString reason;      // why the chain is broken, in words
    qint64 lastSeq = 0;  // the newest row: what the office compares with the head it keeps
    QString lastHash;
};

// Walks the journal in Seq order and recomputes each row's hash. A read that fails is a
// failure, never an intact chain.
Status verifyChain(const QSqlDatabase& db, ChainCheck* check);

} // namespace journal
