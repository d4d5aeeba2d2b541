#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// A thin owner of libpq's connection and results. Every value reaches PostgreSQL as a
// parameter in text form (a null QByteArray is NULL); names in statements come only from
// the office's own layout, never from a request.
namespace pg {

using Params = QByteArrayList;

struct Statement {
    QByteArray text;
    Params params;
};

// What failed, and whether the database could not be reached at all (the server, not the
// request, is then at fault: a caller answers "try again later").
struct Failure {
    QString message;
    bool unreachable = false;
    QByteArray sqlState; // "" when the failure did not come from the server
    // A value the statement could not take (a bad number, a broken constraint): the fault
    // of what was sent, not of the office.
    bool badData() const { return sqlState.startsWith("22") || sqlState.startsWith("23"); }
};

class Rows {
public:
    Rows() = default;
    explicit Rows(pg_result* result);
    int count() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    QByteArray bytes(int row, int column) const;
    qint64 integer(int row, int column) const;
    // Rows a command changed (UPDATE, DELETE, INSERT).
    qint64 affected() const;

private:
    std::shared_ptr<pg_result> m_result;
};

class Connection {
public:
    // Connects by libpq's parameters: `conninfo` (empty: PGHOST, PGPORT, PGDATABASE,
    // PGUSER... from the environment).
    static Result<std::unique_ptr<Connection>> open(const QByteArray& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool usable() const;
    Result<Rows> query(const char* text, const Params& params = {});
    Result<Rows> query(const QByteArray& text, const Params& params = {});
    Status run(const char* text, const Params& params = {});
    Status run(const QByteArray& text, const Params& params = {});
    // Runs the statements in order, sent in batches without waiting for each answer (libpq's
    // pipeline mode), so that thousands of small statements cost a few round trips. Answers
    // the rows each changed; stops at the first failure.
    Result<std::vector<qint64>> pipeline(const std::vector<Statement>& statements);
    // COPY ... FROM STDIN with `data` in COPY's text format.
    Status copyIn(const QByteArray& statement, const QByteArray& data);

    // The last failure of this connection, with whether the server was unreachable.
    const Failure& lastFailure() const { return m_failure; }

private:
    explicit Connection(pg_conn* handle) : m_handle(handle) {}
    Status fail(const QString& message);
    Result<Rows> finish(pg_result* result);

    pg_conn* m_handle;
    Failure m_failure;
};

// Runs `fn` as one transaction: commits when it succeeds, rolls back when it fails.
Status inTransaction(Connection& db, const std::function<Status()>& fn);

// A name quoted for SQL text; only for names of the office's own layout.
QByteArray name(const QString& identifier);

QByteArray number(qint64 value);

} // namespace pg
