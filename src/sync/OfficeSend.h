#pragma once

#include "data/Journal.h"
#include "sync/PendingPackages.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

namespace quorvel::sync {

// Where a send goes and what it proves itself with.
struct OfficeTarget {
    QUrl office;          // checked by checkOfficeUrl
    QByteArray token;     // never shown or logged
    QString registerPath; // read on a connection of the send's own
    QString dataFolder;   // where the acknowledgements are remembered
};

// What the office says it holds of a vessel's register.
struct OfficeHolds {
    QString identity;
    int generation = 0;
    qint64 lastSeq = 0;
};

// The packages a send makes for what the office holds, with what it found of the register.
struct PreparedPackages {
    journal::RegisterIdentity own;
    std::optional<qint64> acknowledged; // what the office holds of this register's generation
    Result<std::vector<OutgoingPackage>> packages = Status::failure(QString());
};

// The lines that end a send that failed: what failed, and that nothing is lost.
QStringList sendFailedLines(const QString& what);

// One send of the register's pending packages to the office, line by line for the status
// window. Asks the office what it holds of this register, makes the packages that bring it
// level, and sends them one at a time; a package counts as sent only when the office answers
// "stored", so a send that fails or is cut off loses nothing and the next send starts again
// after the last stored package. The network work is asynchronous and the packages are made
// on a worker thread with a connection of its own: the window and the register stay usable
// meanwhile.
class OfficeSend : public QObject {
    Q_OBJECT

public:
    explicit OfficeSend(OfficeTarget target, QObject* parent = nullptr);

    // A request that transfers nothing for this long is given up (default one minute).
    void setTransferTimeout(int milliseconds) { m_timeout = milliseconds; }
    void start();

signals:
    void line(const QString& text);
    // Emitted once, after the last line.
    void finished(bool sent);

private:
    QNetworkRequest request(const QString& path) const;
    void stateAnswered(QNetworkReply* reply);
    void makePackages(const OfficeHolds& holds);
    void packagesMade();
    void sendNext();
    void packageAnswered(QNetworkReply* reply);
    void stored();
    void fail(const QString& what);
    void finish(bool sent);

    OfficeTarget m_target;
    QNetworkAccessManager m_network;
    int m_timeout = 60000;
    QFutureWatcher<PreparedPackages> m_making;
    std::vector<OutgoingPackage> m_packages;
    size_t m_next = 0;
    bool m_gapRetried = false;
    bool m_finished = false;
};

} // namespace quorvel::sync
