/*
 * Serves one HTTP/1.1 request on an accepted socket, blocking throughout. It reads until the blank
 * line that ends the head, parses and checks the head, and reads Content-Length bytes of body. It
 * then passes the request to the handler and writes the response with Connection: close.
 * HttpLimits bound the head, the body and each wait, and a peer that goes or stays silent gets no
 * answer.
 */
#include "office/HttpConnection.h"

#include <QTcpSocket>

namespace office {

namespace {

HttpResponse plain(int status, const QByteArray& text) {
    // A newline is added after the text.
    return {status, "text/plain; charset=utf-8", text + '\n', {}};
}

void send(QTcpSocket& socket, const HttpResponse& response, int idleMs) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      HttpServer::reasonPhrase(response.status) +
                      "\r\nContent-Type: " + response.contentType +
                      "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                      "\r\nConnection: close\r\nCache-Control: no-store\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket.write(head + "\r\n" + response.body);
    // Waits in steps of up to idleMs until everything is written or a wait fails.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(idleMs)) {
    }
    socket.disconnectFromHost();
    // Gives the peer up to one second to close.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

// Reads until `buffer` holds `wanted` bytes or, with wanted < 0, the end of the head.
// False when the peer went or stayed silent too long.
bool readMore(QTcpSocket& socket, QByteArray& buffer, int idleMs) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(idleMs))
        return false;
    // Takes everything available, so the buffer can run past the head into the body.
    buffer += socket.readAll();
    return true;
}

struct Head {
    HttpRequest request;
    // -1 means no Content-Length, which serveConnection reads as an empty body.
    qint64 length = -1;
    int status = 0; // a failure to answer at once
};

Head parseHead(const QByteArray& text) {
    Head head;
    // Splits on LF only; trimming drops the CR of each CRLF line.
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // E.g. "GET /search?job=pump HTTP/1.1" gives method GET, path /search and query job=pump.
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/1.")) {
        head.status = 400;
        return head;
    }
    head.request.method = first.at(0);
    const QByteArray target = first.at(1);
    const qsizetype mark = target.indexOf('?');
    head.request.path = mark < 0 ? target : target.left(mark);
    head.request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines with no name before a colon are skipped.
        if (line.isEmpty() || colon <= 0)
            continue;
        // Header names are lowercased, so lookups use lowercase names.
        head.request.headers.insert(line.left(colon).trimmed().toLower(),
                                    line.mid(colon + 1).trimmed());
    }
    // Only Content-Length bodies are read, so any Transfer-Encoding is answered with 411.
    if (head.request.headers.contains("transfer-encoding")) {
        head.status = 411; // bodies come with their length
        return head;
    }
    const QByteArray length = head.request.header("content-length");
    if (!length.isEmpty()) {
        bool ok = false;
        head.length = length.toLongLong(&ok);
        // A length that is not a number, or is negative, gets 400.
        if (!ok || head.length < 0)
            head.status = 400;
    }
    return head;
}

} // namespace

void serveConnection(qintptr descriptor, const HttpHandler& handler, const HttpLimits& limits) {
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    QByteArray buffer;
    qsizetype end = -1;
    while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
        // Checked before each read, so the buffer may exceed maxHead by up to one read before 431
        // is sent.
        if (buffer.size() > limits.maxHead)
            return send(socket, plain(431, "The request's head is too large."), limits.idleMs);
        if (!readMore(socket, buffer, limits.idleMs))
            return; // gone or silent: nobody to answer
    }
    Head head = parseHead(buffer.left(end));
    // The declared length is checked against maxBody before any body is read.
    if (head.status == 0 && head.length > limits.maxBody)
        head.status = 413;
    if (head.status != 0)
        return send(socket, plain(head.status, HttpServer::reasonPhrase(head.status)),
                    limits.idleMs);
    // Bytes read past the head are the start of the body.
    QByteArray body = buffer.mid(end + 4);
    const qint64 length = std::max<qint64>(head.length, 0);
    while (body.size() < length) {
        if (!readMore(socket, body, limits.idleMs))
            return; // cut short: nothing is taken from a body that did not come whole
    }
    // Anything past Content-Length is dropped, since one request is served per connection.
    head.request.body = body.left(length);
    head.request.peer = socket.peerAddress();
    send(socket, handler(head.request), limits.idleMs);
}

} // namespace office
