/*
 * Serves the sync contract's HTTP on a loopback port for tests. Each socket's bytes gather in
 * m_buffers until a whole request is there. readFrom then checks the bearer token and answers a
 * state request from the held fields, or hands a POSTed package to apply, which updates the public
 * fields the tests read. Each fault field is used up as it acts, so a test arms it before a send
 * and reads the effects afterwards.
 */
#include "FakeOffice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

using namespace quorvel::sync;

FakeOffice::FakeOffice(QByteArray token) : m_token(std::move(token)) {
    // Any free port is taken; url() reads it back.
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("fake office: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The buffer goes with its socket, so a new connection starts from an empty
                // buffer.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QUrl FakeOffice::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void FakeOffice::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // This loops because one read may hold several requests, or the end of one and the start of
    // the next.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        qsizetype length = 0;
        QByteArray authorization;
        for (const QByteArray& header : lines.mid(1)) {
            const qsizetype colon = header.indexOf(':');
            const QByteArray name = header.left(colon).trimmed().toLower();
            if (name == "content-length")
                length = header.mid(colon + 1).trimmed().toLongLong();
            else if (name == "authorization")
                authorization = header.mid(colon + 1).trimmed();
        }
        const bool post = requestLine.value(0) == "POST";
        // The connection is cut once at least half the body is in. With Content-Length 1000 and
        // headers ending at 200, a 700-byte buffer holds 496 body bytes and keeps waiting; at 704
        // bytes it holds 500 and the socket is aborted. This check comes before the completeness
        // check, so a body that arrived whole is cut too, and it is neither posted nor applied.
        if (post && dropWhileReceiving > 0 && buffer.size() - headerEnd - 4 >= length / 2) {
            --dropWhileReceiving;
            buffer.clear();
            socket->abort();
            return;
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Every method is checked for the token, so a wrong token gets 401 even on a state
        // request.
        if (authorization != "Bearer " + m_token) {
            answer(socket, 401, R"({"status":"refused","reason":"unknown token"})");
            continue;
        }
        // Any method other than POST is treated as a state request.
        if (!post) {
            answer(socket, 200, stateJson());
            continue;
        }
        const Result<Package> package = readPackage(body);
        if (!package) {
            answer(socket, 400, ackToJson({kAckRefused, {}, 0, 0, 0, package.message()}));
            continue;
        }
        // The package is recorded before nextAnswer and apply run, so posted also holds refused
        // and gap packages.
        posted << package->manifest;
        if (nextAnswer) {
            answer(socket, nextAnswer->first, nextAnswer->second);
            nextAnswer.reset();
            continue;
        }
        const auto [status, ack] = apply(*package);
        // Only a stored package is cut. The office keeps what it applied, but the ship never hears
        // "stored". A 409 is still answered.
        if (dropAfterStoring > 0 && status == 200) {
            --dropAfterStoring;
            socket->abort();
            return;
        }
        answer(socket, status, ackToJson(ack));
    }
}

void FakeOffice::answer(QTcpSocket* socket, int status, const QByteArray& json) {
    // No Connection header is written, so the socket stays open for the ship's next request.
    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                  " X\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(json.size()) + "\r\n\r\n" + json);
}

QByteArray FakeOffice::stateJson() const {
    // claimsMore raises only the lastSeq reported here. Acks and apply's own comparisons use the
    // real lastSeq.
    return QJsonDocument(QJsonObject{{"vessel", "MV Test"},
                                     {"identity", identity},
                                     {"generation", generation},
                                     {"lastSeq", lastSeq + claimsMore}})
        .toJson(QJsonDocument::Compact);
}

std::pair<int, Ack> FakeOffice::apply(const Package& package) {
    const Manifest& m = package.manifest;
    // The lambda captures by reference, so an ack carries the office's state at the moment it is
    // returned, after any snapshot adoption.
    const auto answerWith = [&](int status, const char* kind, qint64 need = 0) {
        return std::pair{status, Ack{QLatin1String(kind), identity, generation, lastSeq, need, {}}};
    };
    if (m.kind == QLatin1String(kSnapshotKind)) {
        // Part 1 restarts the count, and the snapshot is adopted only at its last part when every
        // part was seen. With 3 parts, 1, 2, 3 adopt at part 3. Parts 1 then 3 count only 2 and
        // adopt nothing, yet still answer stored.
        m_snapshotPartsSeen = m.part == 1 ? 1 : m_snapshotPartsSeen + 1;
        m_snapshotRowsSoFar = m.part == 1 ? 0 : m_snapshotRowsSoFar;
        for (const TableRows& table : package.tables)
            m_snapshotRowsSoFar += qint64(table.rows.size());
        if (m.part == m.parts && m_snapshotPartsSeen == m.parts) {
            identity = m.identity;
            generation = m.generation;
            lastSeq = m.lastSeq;
            snapshotRows = m_snapshotRowsSoFar;
        }
        return answerWith(200, kAckStored);
    }
    // Changes for a register the office does not hold are a gap with need 0. Changes starting past
    // lastSeq + 1 name the seq needed: lastSeq 10 with firstSeq 13 answers 409 with need 11.
    if (m.identity != identity || m.generation != generation)
        return answerWith(409, kAckGap);
    if (m.firstSeq > lastSeq + 1)
        return answerWith(409, kAckGap, lastSeq + 1);
    for (const ChangeRow& row : package.changes) {
        // Rows at or below lastSeq were applied earlier and are skipped, so a package sent again
        // after a lost answer applies nothing twice.
        if (row.seq > lastSeq) {
            appliedSeqs << row.seq;
            lastSeq = row.seq;
        }
    }
    return answerWith(200, kAckStored);
}
