/*
 * Gives each connection the SQL functions the journal's triggers call and keeps per-connection
 * state behind them, creates the journal with its guards and the register identity, and writes the
 * journal's own rows. attach allocates a Connection and binds it as user data to journal_tx,
 * journal_user and journal_on. It records the Connection in a registry keyed by the sqlite3 handle
 * and installs commit and rollback hooks that reset its TxId. The state is freed through
 * journal_tx's destroy callback when the connection closes. setUserName, userName and Pause reach
 * the state through the registry, while the SQL functions get it from their call context.
 */
#include "data/Journal.h"

#include "data/CaseFold.h"
#include "data/JournalChain.h"
#include "data/JournalChanges.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/SqliteHandle.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>

namespace journal {

namespace {

// What the journal's functions know of one connection.
struct Connection {
    qint64 txId = 0; // the TxId of the open transaction; 0 until its first journal row
    // Held as UTF-8 so journal_user can hand SQLite the bytes and their length directly.
    QByteArray userName;
    // Open Pause objects on this connection; journal_on answers 1 only at zero.
    int pauses = 0;
};

// The registry is shared by every connection in the process, so each lookup and change holds this
// mutex.
QMutex registryMutex;
QHash<sqlite3*, Connection*> registry;

// Null when the connection is not open or was never attached.
Connection* connectionState(const QSqlDatabase& db) {
    sqlite3* handle = sql::connectionOf(db);
    const QMutexLocker lock(&registryMutex);
    return handle ? registry.value(handle) : nullptr;
}

Connection* stateOf(sqlite3_context* context) {
    return static_cast<Connection*>(sqlite3_user_data(context));
}

// journal_tx(last): the TxId of this transaction, one above `last` (the newest row's
// TxId) for its first row. Transactions are serialised by SQLite's write lock, so
// the newest row read inside one is the newest of every connection and process.
void txIdFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    Connection* state = stateOf(context);
    // First call in a transaction: a newest TxId of 41 gives 42, and later calls return 42 until a
    // hook resets it. An empty journal passes NULL, which reads as 0, giving TxId 1.
    if (state->txId == 0)
        state->txId = sqlite3_value_int64(argv[0]) + 1;
    sqlite3_result_int64(context, state->txId);
}

void userNameFunction(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray& name = stateOf(context)->userName;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a later setUserName cannot alter a value
    // already returned.
    sqlite3_result_text(context, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

void onFunction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, stateOf(context)->pauses == 0 ? 1 : 0);
}

int endTransaction(void* state) {
    static_cast<Connection*>(state)->txId = 0;
    // Reset after each commit so that the next transaction draws a fresh TxId from the newest row.
    return 0; // a commit hook that answers non-zero would turn the commit into a rollback
}

void rolledBack(void* state) {
    // A rolled-back transaction leaves no rows, so the next transaction draws the same TxId again.
    endTransaction(state);
}

// Called when the connection closes: the state goes with it.
void forget(void* state) {
    auto* connection = static_cast<Connection*>(state);
    const QMutexLocker lock(&registryMutex);
    // Searched by value, since only the state pointer comes back from SQLite here, not the handle
    // that keys the registry.
    for (auto entry = registry.begin(); entry != registry.end(); ++entry) {
        if (entry.value() == connection) {
            registry.erase(entry);
            break;
        }
    }
    delete connection;
}

Status failure(sqlite3* handle) {
    return Status::failure(QString::fromUtf8(sqlite3_errmsg(handle)));
}

} // namespace

// The schema's tables plus four more, built once on first use.
const QStringList& journaledTables() {
    static const QStringList tables =
        schema::tableNames() +
        QStringList{"GangtimerLogg", "Utsettelser", "HistorikkSignatur", "HistorikkRettelse"};
    return tables;
}

Status attach(const QSqlDatabase& db) {
    sqlite3* handle = sql::connectionOf(db);
    if (!handle)
        return Status::failure(QStringLiteral("The database is not open."));
    // Already attached: nothing is registered twice, which makes repeated calls harmless.
    if (connectionState(db))
        return Status::success();
    auto* state = new Connection;
    // The state is freed with journal_tx, when the connection closes.
    if (sqlite3_create_function_v2(handle, "journal_tx", 1, SQLITE_UTF8, state, txIdFunction,
                                   nullptr, nullptr, forget) != SQLITE_OK) {
        const Status status = failure(handle);
        delete state;
        return status;
    }
    {
        const QMutexLocker lock(&registryMutex);
        // Registered only once journal_tx owns the state, so forget can find and remove the entry
        // when the connection closes.
        registry.insert(handle, state);
    }
    if (sqlite3_create_function_v2(handle, "journal_user", 0, SQLITE_UTF8, state, userNameFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(handle, "journal_on", 0, SQLITE_UTF8, state, onFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        registerRowFunctions(handle) != SQLITE_OK || registerChainFunction(handle) != SQLITE_OK)
        return failure(handle);
    // SQLite keeps one commit hook and one rollback hook per connection; these replace any set
    // before.
    sqlite3_commit_hook(handle, endTransaction, state);
    sqlite3_rollback_hook(handle, rolledBack, state);
    return Status::success();
}

void setUserName(const QSqlDatabase& db, const QString& name) {
    // Does nothing on a connection that is not attached.
    if (Connection* state = connectionState(db))
        state->userName = name.toUtf8();
}

QString userName(const QSqlDatabase& db) {
    const Connection* state = connectionState(db);
    return state ? QString::fromUtf8(state->userName) : QString();
}

Pause::Pause(const QSqlDatabase& db) : m_db(db) {
    // A connection that is not attached has no state, so the pause changes nothing there.
    if (Connection* state = connectionState(m_db))
        ++state->pauses;
}

Pause::~Pause() {
    if (Connection* state = connectionState(m_db))
        --state->pauses;
}

Result<bool> exists(const QSqlDatabase& db) {
    return sql::exists(db,
                       QStringLiteral("SELECT count(*) FROM sqlite_master"
                                      " WHERE type = 'table' AND name = ?"),
                       {QLatin1String(kTable)});
}

Status create(QSqlDatabase& db) {
    // The journal refuses to be changed: its rows are the record of what happened.
    for (const char* statement :
         {"CREATE TABLE IF NOT EXISTS Endringslogg (Seq INTEGER PRIMARY KEY AUTOINCREMENT,"
          " At TEXT NOT NULL, UserName TEXT NOT NULL, TxId INTEGER NOT NULL,"
          " TableName TEXT NOT NULL, RowKey TEXT, Op TEXT NOT NULL"
          " CHECK (Op IN ('insert', 'update', 'delete', 'mark')), Before TEXT, After TEXT)",
          "CREATE TRIGGER IF NOT EXISTS Endringslogg_kept_on_update BEFORE UPDATE ON"
          " Endringslogg BEGIN SELECT RAISE(ABORT, 'A row of the change journal is never"
          " changed.'); END",
          "CREATE TRIGGER IF NOT EXISTS Endringslogg_kept_on_delete BEFORE DELETE ON"
          " Endringslogg BEGIN SELECT RAISE(ABORT, 'A row of the change journal is never"
          " deleted.'); END",
          "CREATE TABLE IF NOT EXISTS RegisterIdentity (Identity TEXT NOT NULL,"
          " Generation INTEGER NOT NULL)"}) {
        if (Status status = sql::run(db, QLatin1String(statement)); !status)
            return status;
    }
    const Result<int> identities =
        sql::count(db, QStringLiteral("SELECT count(*) FROM RegisterIdentity"));
    if (!identities.ok())
        return identities.status();
    // The identity row is written only into an empty table, so running create again keeps the
    // identity and the generation.
    if (*identities == 0) {
        if (Status status =
                sql::run(db, QStringLiteral("INSERT INTO RegisterIdentity VALUES (?, 1)"),
                         {QUuid::createUuid().toString(QUuid::WithoutBraces)});
            !status)
            return status;
    }
    // Triggers come last, once the journal table they write into exists.
    return createTriggers(db);
}

Status createTimeAndUserIndexes(QSqlDatabase& db) {
    for (const QString& statement :
         {QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Endringslogg_At ON Endringslogg (At)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Endringslogg_UserName ON Endringslogg"
                         " (UserName COLLATE %1)")
              .arg(QLatin1String(kFoldCaseCollation))}) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    return Status::success();
}

namespace {

// A row of the journal's own, about no register row.
Status writeOwnRow(const QSqlDatabase& db, const char* op, const QVariant& rowKey,
                   const QJsonObject& after) {
    // TableName is empty and Before is NULL. journal_tx gives the row the same TxId as the trigger
    // rows of its transaction. At is UTC with milliseconds.
    return sql::run(
        db,
        QStringLiteral("INSERT INTO Endringslogg (At, UserName, TxId, TableName, RowKey, Op,"
                       " Before, After) VALUES (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'),"
                       " journal_user(), journal_tx((SELECT TxId FROM Endringslogg"
                       " ORDER BY Seq DESC LIMIT 1)), '', ?, ?, NULL, ?)"),
        {rowKey, QLatin1String(op),
         QString::fromUtf8(QJsonDocument(after).toJson(QJsonDocument::Compact))});
}

} // namespace

Status mark(const QSqlDatabase& db, const QString& event) {
    return writeOwnRow(db, "mark", QVariant(), {{QStringLiteral("event"), event}});
}

Status event(const QSqlDatabase& db, const QString& what, const QString& subject,
             QJsonObject details) {
    // Replaces any "event" key the caller put in details.
    details.insert(QStringLiteral("event"), what);
    return writeOwnRow(db, "event", subject, details);
}

RegisterIdentity identityOf(const QSqlDatabase& db) {
    RegisterIdentity identity;
    QSqlQuery query(db);
    // Empty identity and generation 0 when the journal table is missing, the query fails or
    // RegisterIdentity has no row.
    if (exists(db).valueOr(false) &&
        sql::exec(query,
                  QStringLiteral("SELECT Identity, Generation FROM RegisterIdentity LIMIT 1")) &&
        query.next()) {
        identity.identity = query.value(0).toString();
        identity.generation = query.value(1).toInt();
    }
    return identity;
}

Status startGeneration(QSqlDatabase& db, int atLeastAbove, const QString& event) {
    return sql::inTransaction(db, [&] {
        // max then + 1 lands above both: own 3 and atLeastAbove 5 give 6; own 7 and atLeastAbove 5
        // give 8.
        if (Status status = sql::run(db,
                                     QStringLiteral("UPDATE RegisterIdentity SET Generation ="
                                                    " max(Generation, ?) + 1"),
                                     {atLeastAbove});
            !status)
            return status;
        // Inside the same transaction, so the generation step and its mark row are kept or lost
        // together.
        return mark(db, event);
    });
}

} // namespace journal
