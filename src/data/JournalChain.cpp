/*
 * Makes the change journal tamper-evident: journal_chain hashes a row's previous hash and its nine
 * content columns into hex, createChain turns an unchained journal into a chained one, and
 * verifyChain recomputes every hash. registerChainFunction must run on the connection before the
 * other two, since the chain trigger and the verifying query both call journal_chain. The chain
 * trigger writes each new row's Hash and keeps the newest Seq and hash in RegisterIdentity.HeadSeq
 * and HeadHash, which verifyChain compares with the journal's last row.
 */
#include "data/JournalChain.h"

#include "data/ChainHash.h"
#include "data/Journal.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <sqlite3.h>

namespace journal {

namespace {

void addValue(ChainHash& hash, sqlite3_value* value) {
    // Each storage class goes to its own ChainHash call, and the default branch takes blobs.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        hash.addNull();
        return;
    case SQLITE_INTEGER:
        hash.addInteger(sqlite3_value_int64(value));
        return;
    case SQLITE_FLOAT:
        hash.addReal(sqlite3_value_double(value));
        return;
    case SQLITE_TEXT: {
        // The pointer first, then its size: SQLite's order for reading a value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        hash.addText(QByteArrayView(text, sqlite3_value_bytes(value)));
        return;
    }
    default: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        hash.addBytes(QByteArrayView(bytes, sqlite3_value_bytes(value)));
    }
    }
}

constexpr int kChainArguments = 10;

// The first argument is the previous row's hash. It is NULL for the first row, because both the
// trigger's subquery and lag() yield NULL when no earlier row exists.
void chainFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != kChainArguments) {
        sqlite3_result_error(context, "journal_chain takes the previous hash and nine columns", -1);
        return;
    }
    ChainHash hash;
    for (int i = 0; i < argc; ++i)
        addValue(hash, argv[i]);
    const QByteArray hex = hash.hex();
    // SQLITE_TRANSIENT makes SQLite copy the text, because hex is destroyed when this function
    // returns.
    sqlite3_result_text(context, hex.constData(), int(hex.size()), SQLITE_TRANSIENT);
}

// The trigger's NEW.* arguments, the verifying query and the migration's copy all list these
// columns in this order, so a stored hash and a recomputed one are fed the same values. Hash is
// left out, so the copy leaves it for the trigger to fill.
const char kContentColumns[] = "Seq, At, UserName, TxId, TableName, RowKey, Op, Before, After";

// The guards: content is never changed, a row is never deleted, and a hash is written once,
// by the chain's own trigger just after the row's insert.
const char* const kChainedJournal[] = {
    "CREATE TABLE Endringslogg (Seq INTEGER PRIMARY KEY AUTOINCREMENT, At TEXT NOT NULL,"
    " UserName TEXT NOT NULL, TxId INTEGER NOT NULL, TableName TEXT NOT NULL, RowKey TEXT,"
    " Op TEXT NOT NULL CHECK (Op IN ('insert', 'update', 'delete', 'mark', 'event')),"
    " Before TEXT, After TEXT, Hash TEXT)",
    "CREATE TRIGGER Endringslogg_kept_on_update BEFORE UPDATE OF Seq, At, UserName, TxId,"
    " TableName, RowKey, Op, Before, After ON Endringslogg BEGIN SELECT RAISE(ABORT, 'A row of"
    " the change journal is never changed.'); END",
    "CREATE TRIGGER Endringslogg_hashed_once BEFORE UPDATE OF Hash ON Endringslogg WHEN"
    " OLD.Hash IS NOT NULL BEGIN SELECT RAISE(ABORT, 'A row of the change journal is never"
    " changed.'); END",
    "CREATE TRIGGER Endringslogg_kept_on_delete BEFORE DELETE ON Endringslogg BEGIN SELECT"
    " RAISE(ABORT, 'A row of the change journal is never deleted.'); END",
    // The last whole image of a row (its insert or delete) is found without reading the whole
    // journal: the change log names a deleted row by it.
    "CREATE INDEX ix_Endringslogg_images ON Endringslogg (TableName, RowKey) WHERE Op IN"
    " ('insert', 'delete')",
    "CREATE TRIGGER Endringslogg_chain AFTER INSERT ON Endringslogg BEGIN"
    " UPDATE Endringslogg SET Hash = journal_chain((SELECT Hash FROM Endringslogg WHERE"
    " Seq < NEW.Seq ORDER BY Seq DESC LIMIT 1), NEW.Seq, NEW.At, NEW.UserName, NEW.TxId,"
    " NEW.TableName, NEW.RowKey, NEW.Op, NEW.Before, NEW.After) WHERE Seq = NEW.Seq;"
    " UPDATE RegisterIdentity SET HeadSeq = NEW.Seq, HeadHash = (SELECT Hash FROM Endringslogg"
    " WHERE Seq = NEW.Seq); END",
};

} // namespace

int registerChainFunction(sqlite3* handle) {
    // Marked deterministic, because the result depends only on its ten arguments.
    return sqlite3_create_function_v2(handle, "journal_chain", kChainArguments,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, chainFunction,
                                      nullptr, nullptr, nullptr);
}

// Returns at once when the Hash column already exists, so running it on a chained register changes
// nothing.
Status createChain(QSqlDatabase& db) {
    const Result<bool> chained =
        schema::hasColumn(db, QLatin1String(kTable), QStringLiteral("Hash"));
    if (!chained.ok())
        return chained.status();
    if (*chained)
        return Status::success();
    // The triggers of the register's tables name the journal; they are made again at the end,
    // so that renaming the old journal does not rewrite them to point at it.
    if (Status status = dropTriggers(db); !status)
        return status;
    // The new HeadSeq and HeadHash columns start as NULL. The chain trigger sets them on each
    // insert, so on an empty journal they stay NULL.
    QStringList statements = {
        // Trigger names are the schema's: the old guards go before the new ones are made.
        QStringLiteral("DROP TRIGGER IF EXISTS Endringslogg_kept_on_update"),
        QStringLiteral("DROP TRIGGER IF EXISTS Endringslogg_kept_on_delete"),
        QStringLiteral("ALTER TABLE Endringslogg RENAME TO Endringslogg_unchained"),
        QStringLiteral("ALTER TABLE RegisterIdentity ADD COLUMN HeadSeq INTEGER"),
        QStringLiteral("ALTER TABLE RegisterIdentity ADD COLUMN HeadHash TEXT"),
    };
    for (const char* statement : kChainedJournal)
        statements << QLatin1String(statement);
    // Copied in Seq order through the chain's trigger, which hashes each row as it comes.
    statements << QStringLiteral("INSERT INTO Endringslogg (%1) SELECT %1 FROM"
                                 " Endringslogg_unchained ORDER BY Seq")
                      .arg(QLatin1String(kContentColumns))
               << QStringLiteral("DROP TABLE Endringslogg_unchained");
    // The first failing statement ends the step; undoing the earlier ones is left to the caller's
    // transaction.
    for (const QString& statement : statements) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    // Remakes the register tables' triggers, which now name the new journal table.
    return createTriggers(db);
}

Status verifyChain(const QSqlDatabase& db, ChainCheck* check) {
    *check = {};
    qint64& lastSeq = check->lastSeq;
    QString& lastHash = check->lastHash;
    // lag(Hash) feeds each row the stored hash of the row before it, so a row is checked against
    // its stored predecessor rather than a rebuilt chain. For example, if row 2's Before is
    // edited, its recomputed hash no longer equals its stored Hash, and brokenAt becomes 2.
    Status read = sql::forEachRow(
        db,
        QStringLiteral("SELECT Seq, Hash, journal_chain(lag(Hash) OVER (ORDER BY Seq), %1)"
                       " FROM Endringslogg ORDER BY Seq")
            .arg(QLatin1String(kContentColumns)),
        {}, [&](const sql::RowReader& row) {
            ++check->rows;
            lastSeq = row.integer(0);
            lastHash = row.text(1);
            // Only the first misfit is recorded. The walk goes on, so rows, lastSeq and lastHash
            // still describe the journal's end.
            if (check->intact && lastHash != row.text(2)) {
                check->intact = false;
                check->brokenAt = lastSeq;
                check->reason = QStringLiteral("the row Seq %1 does not fit the chain: it was "
                                               "changed, or a row before it was removed or put "
                                               "in.")
                                    .arg(lastSeq);
            }
        });
    if (!read)
        return read;
    // A broken chain is a successful check with intact false; the returned Status reports only
    // reads that failed.
    if (!check->intact)
        return Status::success();
    QSqlQuery head(db);
    if (Status status = sql::exec(head, QStringLiteral("SELECT HeadSeq, HeadHash FROM"
                                                       " RegisterIdentity"));
        !status)
        return status;
    // A missing identity row is a failure, not a broken chain.
    if (!head.next())
        return Status::failure(QStringLiteral("The register has no identity row."));
    const qint64 headSeq = head.value(0).toLongLong();
    // On an empty journal, lastSeq is 0 and lastHash is empty, while NULL heads read as 0 and an
    // empty string, so the two match.
    if (headSeq != lastSeq || head.value(1).toString() != lastHash) {
        check->intact = false;
        check->brokenAt = headSeq;
        // With a head of 120 and a last row of 118, the first message applies and brokenAt is 120.
        // A head below the last row, or a differing hash at the same Seq, takes the second
        // message.
        check->reason = headSeq > lastSeq
                            ? QStringLiteral("the chain ends at Seq %1, but its head is Seq %2: "
                                             "rows at its end were removed.")
                                  .arg(lastSeq)
                                  .arg(headSeq)
                            : QStringLiteral("the chain's last row Seq %1 is not its head "
                                             "(Seq %2).")
                                  .arg(lastSeq)
                                  .arg(headSeq);
    }
    return Status::success();
}

} // namespace journal
