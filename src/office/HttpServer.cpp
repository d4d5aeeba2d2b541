/*
 * Accepts TCP connections and passes each descriptor to a bounded thread pool, whose worker runs
 * serveConnection with its own copies of the handler and limits. The destructor stops listening
 * before waiting for running workers. reasonPhrase maps a status code to the text of the status
 * line.
 */
#include "office/HttpServer.h"

#include "office/HttpConnection.h"

namespace office {

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits, QObject* parent)
    : QTcpServer(parent), m_handler(std::move(handler)), m_limits(limits) {
    m_pool.setMaxThreadCount(m_limits.workers);
    // A negative expiry timeout keeps idle threads alive for good, so state a worker keeps on its
    // thread survives from one request to the next.
    m_pool.setExpiryTimeout(-1); // a worker keeps its database connection between requests
}

HttpServer::~HttpServer() {
    // Closing first stops new connections from being queued; waitForDone then blocks until every
    // task already started has ended.
    close();
    m_pool.waitForDone();
}

void HttpServer::incomingConnection(qintptr descriptor) {
    m_pool.start([descriptor, handler = m_handler, limits = m_limits] {
        serveConnection(descriptor, handler, limits);
    });
}

QByteArray HttpServer::reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    // Codes not listed fall back by class: 502 gives "Internal Server Error", 418 gives "Error".
    default:
        return status >= 500 ? "Internal Server Error" : "Error";
    }
}

} // namespace office
