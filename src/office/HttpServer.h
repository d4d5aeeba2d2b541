#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QThreadPool>
#include <functional>

// A small HTTP/1.1 server: each connection is read, answered and closed by a worker of a
// bounded pool, so that a slow apply of one vessel never holds up another's request and a
// body over the limit is refused before it is read.
namespace office {

struct HttpRequest {
    QByteArray method;
    QByteArray path;                      // without the query
    QByteArray query;                     // after '?', undecoded
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QHostAddress peer;
    QByteArray header(const QByteArray& name) const { return headers.value(name); }
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpLimits {
    qint64 maxBody = 2 * 1024 * 1024;
    int maxHead = 16 * 1024;
    int idleMs = 60000; // a satellite link can stall; a connection idle longer is dropped
    int workers = 16;
};

class HttpServer : public QTcpServer {
    Q_OBJECT
public:
    HttpServer(HttpHandler handler, HttpLimits limits = {}, QObject* parent = nullptr);
    ~HttpServer() override;

    static QByteArray reasonPhrase(int status);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    HttpHandler m_handler;
    HttpLimits m_limits;
    QThreadPool m_pool;
};

} // namespace office
