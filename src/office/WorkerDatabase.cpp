/*
 * Keeps one connection per thread, reusing it while usable. Otherwise it drops it, opens a new one
 * and returns any failure to open.
 */
#include "office/WorkerDatabase.h"

namespace office {

Result<pg::Connection*> workerDatabase(const QByteArray& conninfo) {
    thread_local std::unique_ptr<pg::Connection> connection;
    if (connection && connection->usable())
        return connection.get();
    connection.reset();
    Result<std::unique_ptr<pg::Connection>> opened = pg::Connection::open(conninfo);
    if (!opened)
        return opened.status();
    connection = std::move(*opened);
    return connection.get();
}

} // namespace office
