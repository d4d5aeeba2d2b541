/*
 * Drives the office tool over HTTP from tests. `httpRequest` is a minimal blocking HTTP/1.1 client
 * that reads until the server closes or time runs out, then splits status and body.
 * `ServerProcess` launches the tool's `serve` on port 0 and reads its standard output for the port
 * it chose. Both `start` and the destructor call `kill`, so one object can restart the server.
 */
#include "TestHttp.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>

// Returns a default `HttpReply` when the connection fails or the reply lacks a status line or
// header end.
HttpReply httpRequest(quint16 port, const QByteArray& method, const QByteArray& path,
                      const QByteArray& token, const QByteArray& body, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    QByteArray head = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // A null token sends no header; an empty non-null one still sends "Bearer ".
    if (!token.isNull())
        head += "Authorization: Bearer " + token + "\r\n";
    if (method == "POST")
        head += "Content-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n";
    socket.write(head + "\r\n" + body);
    QByteArray reply;
    const QDeadlineTimer deadline(timeoutMs);
    // No Content-Length is parsed, so the reply ends when the server closes the socket or the
    // deadline passes.
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // The max keeps each wait at least 1 ms, also when `remainingTime` reports -1 for a timer
        // that never expires.
        if (socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            reply += socket.readAll();
    }
    reply += socket.readAll();
    const qsizetype end = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/1.1 ") || end < 0)
        return {};
    // "HTTP/1.1 404 Not Found" gives mid(9, 3) = "404"; the body starts after the blank line.
    return {reply.mid(9, 3).toInt(), reply.mid(end + 4)};
}

ServerProcess::ServerProcess(const QProcessEnvironment& environment, const QStringList& arguments,
                             const QString& errorLog)
    : m_environment(environment), m_arguments(arguments), m_errorLog(errorLog) {}

ServerProcess::~ServerProcess() {
    kill();
}

bool ServerProcess::start(int timeoutMs) {
    kill();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(m_environment);
    // With no log file, the server's errors go to the test's own error output.
    if (m_errorLog.isEmpty())
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process->setStandardErrorFile(m_errorLog, QIODevice::Append);
    m_process->start(QStringLiteral(QUORVEL_OFFICE_TOOL),
                     QStringList{"serve", "--listen", "127.0.0.1:0"} + m_arguments);
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    static const QRegularExpression listening(QStringLiteral("Listening on [^\\n]*:(\\d+)\\n"));
    while (!deadline.hasExpired()) {
        // No output yet: the loop condition rechecks the deadline.
        if (!m_process->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            continue;
        out += m_process->readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return true;
        }
        // A server that exited before printing its port fails at once.
        if (m_process->state() != QProcess::Running)
            return false;
    }
    return false;
}

void ServerProcess::kill() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Waits up to 10 s so the process is gone before it is reset.
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}
