/*
 * Owns libpq's connection and results: each statement's PGresult goes through finish, which hands
 * it to Rows on success or clears it and records a Failure (message, unreachable, SQLSTATE) in
 * m_failure. query and run send one statement with text parameters, pipeline sends many in synced
 * batches, and copyIn streams COPY data; each of these clears m_failure first, so lastFailure
 * describes the latest call. Rows shares its result through a shared_ptr whose deleter is PQclear,
 * so copies of Rows keep one result alive until the last goes.
 */
#include "office/Pg.h"

#include <libpq-fe.h>
#include <vector>

namespace pg {

namespace {

// SQLSTATE class 08 and a broken connection mean the database is gone, not the request bad.
bool unreachable(pg_conn* handle, pg_result* result) {
    // A missing handle or a connection no longer OK counts as unreachable whatever the result
    // says.
    if (!handle || PQstatus(handle) != CONNECTION_OK)
        return true;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // For example SQLSTATE "08006" gives true and "23505" false; no SQLSTATE (a failure on the
    // client side) gives false.
    return state && state[0] == '0' && state[1] == '8';
}

// The result's own message wins, then the connection's; trimmed drops the line end libpq puts on
// its messages.
QString messageOf(pg_conn* handle, pg_result* result) {
    const char* text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = handle ? PQerrorMessage(handle) : "out of memory";
    return QString::fromUtf8(text).trimmed();
}

// Parameters as libpq takes them; a null QByteArray is NULL.
struct Bound {
    // Holds pointers into the QByteArrays of `params`, so those must outlive the Bound; a null
    // QByteArray becomes nullptr (SQL NULL), while an empty but not null one is the empty string.
    explicit Bound(const Params& params) {
        values.reserve(size_t(params.size()));
        lengths.reserve(size_t(params.size()));
        for (const QByteArray& value : params) {
            values.push_back(value.isNull() ? nullptr : value.constData());
            lengths.push_back(int(value.size()));
        }
    }
    int count() const { return int(values.size()); }
    std::vector<const char*> values;
    std::vector<int> lengths;
};

} // namespace

// A default Rows holds no result, which count and affected answer with 0; the other readers expect
// a result and a row and column in range.
Rows::Rows(pg_result* result) : m_result(result, PQclear) {}

int Rows::count() const {
    return m_result ? PQntuples(m_result.get()) : 0;
}

bool Rows::isNull(int row, int column) const {
    return PQgetisnull(m_result.get(), row, column) != 0;
}

QString Rows::text(int row, int column) const {
    if (isNull(row, column))
        return {};
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column),
                             PQgetlength(m_result.get(), row, column));
}

QByteArray Rows::bytes(int row, int column) const {
    if (isNull(row, column))
        return {};
    return QByteArray(PQgetvalue(m_result.get(), row, column),
                      PQgetlength(m_result.get(), row, column));
}

// NULL gives 0, and so does text that toLongLong cannot read as a number.
qint64 Rows::integer(int row, int column) const {
    return isNull(row, column) ? 0
                               : QByteArray(PQgetvalue(m_result.get(), row, column)).toLongLong();
}

// PQcmdTuples answers "" for a command without a row count, which reads as 0.
qint64 Rows::affected() const {
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}

Result<std::unique_ptr<Connection>> Connection::open(const QByteArray& conninfo) {
    pg_conn* handle = PQconnectdb(conninfo.constData());
    if (!handle)
        return Status::failure(QStringLiteral("Out of memory connecting to PostgreSQL."));
    if (PQstatus(handle) != CONNECTION_OK) {
        // The message is taken before PQfinish frees the handle it lives in.
        const QString message = messageOf(handle, nullptr);
        PQfinish(handle);
        return Status::failure(
            QStringLiteral("Cannot connect to the office database: %1").arg(message));
    }
    // Quiet: notices (an index that exists already) are not the user's business.
    PQsetNoticeProcessor(
        handle, [](void*, const char*) {}, nullptr);
    return std::unique_ptr<Connection>(new Connection(handle));
}

Connection::~Connection() {
    PQfinish(m_handle);
}

bool Connection::usable() const {
    return PQstatus(m_handle) == CONNECTION_OK;
}

// For failures on the client side, with no result: the SQLSTATE stays empty and reachability comes
// from the connection's status alone.
Status Connection::fail(const QString& message) {
    m_failure = {message, unreachable(m_handle, nullptr), {}};
    return Status::failure(message);
}

// Takes ownership of `result` either way: it goes into Rows, or it is cleared after the failure is
// recorded; a null result counts as a fatal error.
Result<Rows> Connection::finish(pg_result* result) {
    const ExecStatusType state = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK)
        return Rows(result);
    const char* sqlState = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    m_failure = {messageOf(m_handle, result), unreachable(m_handle, result), QByteArray(sqlState)};
    PQclear(result);
    return Status::failure(m_failure.message);
}

Result<Rows> Connection::query(const QByteArray& text, const Params& params) {
    m_failure = {};
    const Bound bound(params);
    return finish(PQexecParams(m_handle, text.constData(), bound.count(), nullptr,
                               bound.values.data(), bound.lengths.data(), nullptr, 0));
}

Result<std::vector<qint64>> Connection::pipeline(const std::vector<Statement>& statements) {
    m_failure = {};
    // Batches small enough that the answers of one never fill the socket while statements
    // are still being written, which in blocking mode would wait forever.
    constexpr size_t kBatch = 256;
    // Pipeline mode is entered once around all batches and left at the end, whatever happened.
    if (PQenterPipelineMode(m_handle) != 1)
        return fail(messageOf(m_handle, nullptr));
    std::vector<qint64> changed;
    changed.reserve(statements.size());
    Status status = Status::success();
    for (size_t first = 0; first < statements.size() && status; first += kBatch) {
        const size_t end = std::min(statements.size(), first + kBatch);
        size_t sent = first;
        // Sending stops at the first statement libpq refuses, leaving sent below end.
        for (; sent < end; ++sent) {
            const Bound bound(statements[sent].params);
            if (PQsendQueryParams(m_handle, statements[sent].text.constData(), bound.count(),
                                  nullptr, bound.values.data(), bound.lengths.data(), nullptr,
                                  0) != 1)
                break;
        }
        // The sync closes the batch; the server then answers each statement and, last, a
        // PIPELINE_SYNC result.
        if (sent < end || PQpipelineSync(m_handle) != 1) {
            status = fail(messageOf(m_handle, nullptr));
            break;
        }
        // Every answer is read up to the batch's end, also after a failure, so that the
        // connection is usable again.
        for (size_t i = first; i <= end; ++i) {
            pg_result* result = PQgetResult(m_handle);
            if (!result)
                result = PQgetResult(m_handle); // the end of the statement before
            const ExecStatusType state = PQresultStatus(result);
            if (state == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                break;
            }
            // Only the first failure is recorded, through finish; later results are just cleared,
            // and counts stop being gathered, so the answer never mixes counts from before and
            // after a failure.
            if (status && state != PGRES_COMMAND_OK && state != PGRES_TUPLES_OK)
                status = finish(result).status();
            else {
                if (status)
                    changed.push_back(QByteArray(PQcmdTuples(result)).toLongLong());
                PQclear(result);
            }
        }
    }
    // A failure to leave pipeline mode is told only when nothing failed before it.
    if (PQexitPipelineMode(m_handle) != 1 && status)
        status = fail(messageOf(m_handle, nullptr));
    if (!status)
        return status;
    return changed;
}

Result<Rows> Connection::query(const char* text, const Params& params) {
    return query(QByteArray(text), params);
}

// Same as query with the rows dropped; the failure, if any, is still in lastFailure.
Status Connection::run(const QByteArray& text, const Params& params) {
    Result<Rows> rows = query(text, params);
    return rows ? Status::success() : rows.status();
}

Status Connection::run(const char* text, const Params& params) {
    return run(QByteArray(text), params);
}

// The COPY statement goes without parameters; any answer other than COPY_IN is passed to finish,
// which records it when it is a failure.
Status Connection::copyIn(const QByteArray& statement, const QByteArray& data) {
    m_failure = {};
    pg_result* started = PQexec(m_handle, statement.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        return finish(started).status();
    PQclear(started);
    // All of `data` goes in one piece, and PQputCopyEnd with no error text ends the COPY normally.
    if (PQputCopyData(m_handle, data.constData(), int(data.size())) != 1 ||
        PQputCopyEnd(m_handle, nullptr) != 1)
        return fail(messageOf(m_handle, nullptr));
    // Every result of the COPY is read, so that the connection is ready for the next one.
    Status status = Status::success();
    // After a failure the remaining results are only cleared, so the first failure is the one
    // told.
    while (pg_result* result = PQgetResult(m_handle)) {
        if (status) {
            Result<Rows> rows = finish(result);
            status = rows ? Status::success() : rows.status();
        } else {
            PQclear(result);
        }
    }
    return status;
}

// `fn` must run its statements on the same `db` for them to fall inside the transaction; a failed
// COMMIT is returned as the failure.
Status inTransaction(Connection& db, const std::function<Status()>& fn) {
    if (Status begun = db.run("BEGIN"); !begun)
        return begun;
    Status status = fn();
    if (status)
        status = db.run("COMMIT");
    else
        db.run("ROLLBACK").swallow(); // the first failure is the one to tell
    return status;
}

// Doubles each double quote inside the name, so my"col becomes "my""col"; the quotes also keep its
// case as written.
QByteArray name(const QString& identifier) {
    QString inner = identifier;
    return '"' + inner.replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
}

// Decimal text, the form in which every parameter is sent.
QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

} // namespace pg
