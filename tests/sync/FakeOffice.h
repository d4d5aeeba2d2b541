#pragma once

#include "sync/Package.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <optional>

class QTcpSocket;

// A small office on loopback speaking the package contract's HTTP: it keeps what it holds of
// one vessel's register and applies packages in order, refusing gaps, and can drop
// connections to play a link that breaks.
class FakeOffice : public QObject {
    Q_OBJECT

public:
    explicit FakeOffice(QByteArray token);
    QUrl url() const;

    // What the office holds.
    QString identity;
    int generation = 0;
    qint64 lastSeq = 0;
    QList<qint64> appliedSeqs;             // every journal row applied, in order
    qint64 snapshotRows = 0;               // rows of the last whole snapshot applied
    QList<quorvel::sync::Manifest> posted; // every package received whole, stored or not

    // Faults for the next packages: closed halfway through the body, or stored and then
    // closed without an answer.
    int dropWhileReceiving = 0;
    int dropAfterStoring = 0;
    // Tells the ship it holds this many rows more than it does (as if it lost them since).
    qint64 claimsMore = 0;
    // Answers the next package with this status and body instead of applying it.
    std::optional<std::pair<int, QByteArray>> nextAnswer;

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& json);
    QByteArray stateJson() const;
    std::pair<int, quorvel::sync::Ack> apply(const quorvel::sync::Package& package);

    QByteArray m_token;
    // Before the server, whose sockets tell of their end as it goes.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QTcpServer m_server;
    int m_snapshotPartsSeen = 0;
    qint64 m_snapshotRowsSoFar = 0;
};
