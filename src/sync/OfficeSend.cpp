/*
 * Runs one send as a chain of callbacks. start asks the office for its state, and stateAnswered
 * passes what the office holds to makePackages, which builds packages on a worker thread.
 * packagesMade then starts sendNext, which posts the package at m_next; packageAnswered either
 * advances through stored or ends the send. m_packages and m_next are the progress these steps
 * share. m_gapRetried allows one rebuild on a gap answer, and m_finished keeps finished to one
 * emission whichever path ends the send.
 */
#include "sync/OfficeSend.h"

#include "data/RegisterOpen.h"
#include "data/TDataForm.h"
#include "sync/PackageSize.h"
#include "sync/SyncState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::sync {

namespace {

// A reply with no HTTP answer has no status attribute; the empty value converts to 0, which
// callers treat as unreachable.
int httpStatus(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Why a request got no answer, for a person on the ship.
QString unreachable(QNetworkReply* reply) {
    switch (reply->error()) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("the office did not answer in time");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the connection was cut off");
    default:
        return reply->errorString();
    }
}

QString describe(const OutgoingPackage& package) {
    // Snapshot packages report their part number and total; any other kind is described as
    // changes.
    if (package.manifest.kind == QLatin1String(kSnapshotKind))
        return QStringLiteral("Package done: the whole register, part %1 of %2 (%3 rows).")
            .arg(package.manifest.part)
            .arg(package.manifest.parts)
            .arg(package.rows);
    return QStringLiteral("Package done: %1 changes.").arg(package.rows);
}

// On the worker thread: the register opened for reading on a connection of its own, which
// goes with the thread's work.
PreparedPackages prepare(const QString& registerPath, const OfficeHolds& holds) {
    PreparedPackages prepared;
    TDataForm data;
    // A failure to open becomes the packages' status, which packagesMade reports.
    if (Status opened = openRegisterToRead(data, registerPath); !opened) {
        prepared.packages = opened;
        return prepared;
    }
    prepared.own = journal::identityOf(data.db());
    // The office's lastSeq counts only for this register's identity and generation. Otherwise
    // acknowledged stays empty and pendingPackages gets no acknowledged position.
    if (holds.identity == prepared.own.identity && holds.generation == prepared.own.generation)
        prepared.acknowledged = holds.lastSeq;
    prepared.packages = pendingPackages(data.db(), prepared.acknowledged);
    return prepared;
}

} // namespace

OfficeSend::OfficeSend(OfficeTarget target, QObject* parent)
    : QObject(parent), m_target(std::move(target)) {
    connect(&m_making, &QFutureWatcher<PreparedPackages>::finished, this,
            &OfficeSend::packagesMade);
}

QNetworkRequest OfficeSend::request(const QString& path) const {
    QUrl url = m_target.office;
    QString base = url.path();
    // Trailing slashes are dropped before the paths are joined: an office path /ship/ and
    // /api/v1/state give /ship/api/v1/state.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + m_target.token);
    // A redirect could carry the token to another address: none is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    return request;
}

void OfficeSend::start() {
    emit line(QStringLiteral("Please wait.. Trying to connect to server.."));
    QNetworkReply* reply = m_network.get(request(QStringLiteral("/api/v1/state")));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { stateAnswered(reply); });
}

void OfficeSend::stateAnswered(QNetworkReply* reply) {
    // deleteLater keeps the reply readable for the rest of this call.
    reply->deleteLater();
    const int status = httpStatus(reply);
    if (status == 401)
        return fail(QStringLiteral("the office did not accept this vessel's token."));
    if (status != 200)
        return fail(
            QStringLiteral("no connection to the office at %1: %2.")
                .arg(m_target.office.toString(QUrl::RemoveUserInfo),
                     status ? QStringLiteral("it answered %1").arg(status) : unreachable(reply)));
    const QJsonObject state = QJsonDocument::fromJson(reply->readAll()).object();
    // The office's lastSeq must be a JSON number; a missing identity or generation reads as an
    // empty string or 0.
    if (!state.value(QLatin1String("lastSeq")).isDouble())
        return fail(QStringLiteral("the office's answer could not be read."));
    emit line(QStringLiteral("Connection OK"));
    makePackages({state.value(QLatin1String("identity")).toString(),
                  state.value(QLatin1String("generation")).toInt(),
                  state.value(QLatin1String("lastSeq")).toInteger()});
}

void OfficeSend::makePackages(const OfficeHolds& holds) {
    emit line(QStringLiteral("Creating package please wait.."));
    // prepare runs on the thread pool with copies of the path and the holds. m_making's finished
    // signal then calls packagesMade on this object's thread.
    m_making.setFuture(QtConcurrent::run(prepare, m_target.registerPath, holds));
}

void OfficeSend::packagesMade() {
    PreparedPackages prepared = m_making.result();
    if (!prepared.packages)
        return fail(
            QStringLiteral("the package could not be made: %1").arg(prepared.packages.message()));
    // What the office holds is what was acknowledged, whatever the ship remembered.
    if (prepared.acknowledged) {
        // The position is recorded before anything is sent. A failure to record is only reported
        // as a line, and the send goes on.
        if (Status kept = recordAcknowledged(m_target.dataFolder, prepared.own.identity,
                                             prepared.own.generation, *prepared.acknowledged);
            !kept)
            emit line(kept.message());
    }
    m_packages = std::move(*prepared.packages);
    m_next = 0;
    if (m_packages.empty()) {
        emit line(QStringLiteral("There are no new changes to send."));
        return finish(true);
    }
    sendNext();
}

void OfficeSend::sendNext() {
    // m_next reaching the end means every package was stored.
    if (m_next == m_packages.size()) {
        emit line(QStringLiteral("Data sent to server was OK."));
        return finish(true);
    }
    const OutgoingPackage& package = m_packages[m_next];
    emit line(describe(package));
    emit line(packageSizeLine(package.bytes.size()));
    emit line(QStringLiteral("Trying to send file to server, please wait.."));
    QNetworkRequest post = request(QStringLiteral("/api/v1/packages"));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QNetworkReply* reply = m_network.post(post, package.bytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { packageAnswered(reply); });
}

void OfficeSend::packageAnswered(QNetworkReply* reply) {
    reply->deleteLater();
    const int status = httpStatus(reply);
    // Status 0 means no HTTP answer came, so the reason comes from the network error.
    if (status == 0)
        return fail(
            QStringLiteral("the package did not reach the office: %1.").arg(unreachable(reply)));
    const Result<Ack> ack = ackFromJson(reply->readAll());
    // A 200 whose body is not a stored acknowledgement falls through to the generic failure at the
    // end.
    if (status == 200 && ack && ack->status == QLatin1String(kAckStored))
        return stored();
    if (status == 409 && ack && ack->status == QLatin1String(kAckGap) && !m_gapRetried) {
        // The office lacks earlier changes (it lost them, or holds another generation):
        // start again from what it names, once.
        m_gapRetried = true;
        emit line(QStringLiteral("The office needs earlier changes; making the packages again."));
        const Manifest& sent = m_packages[m_next].manifest;
        // needSeq is the first change the office lacks, so it holds up to needSeq minus one.
        // Example: needSeq 42 rebuilds from lastSeq 41 under the sent package's identity and
        // generation. A needSeq of 0 or less passes default holds.
        return makePackages(ack->needSeq > 0
                                ? OfficeHolds{sent.identity, sent.generation, ack->needSeq - 1}
                                : OfficeHolds{});
    }
    if (status == 401)
        return fail(QStringLiteral("the office did not accept this vessel's token."));
    if (status == 413)
        return fail(QStringLiteral("the package is larger than the office takes."));
    const QString reason =
        ack && !ack->reason.isEmpty() ? ack->reason : QStringLiteral("it answered %1").arg(status);
    fail(QStringLiteral("the office did not store the package: %1.").arg(reason));
}

void OfficeSend::stored() {
    const Manifest& sent = m_packages[m_next].manifest;
    // A snapshot counts once its last part is stored.
    if (sent.part == sent.parts) {
        if (Status kept = recordAcknowledged(m_target.dataFolder, sent.identity, sent.generation,
                                             sent.lastSeq);
            !kept)
            emit line(kept.message());
    }
    ++m_next;
    sendNext();
}

QStringList sendFailedLines(const QString& what) {
    return {QStringLiteral("Send data failed: %1").arg(what),
            QStringLiteral("Nothing is lost: the changes stay in the register and go with the"
                           " next send.")};
}

void OfficeSend::fail(const QString& what) {
    for (const QString& text : sendFailedLines(what))
        emit line(text);
    finish(false);
}

void OfficeSend::finish(bool sent) {
    // Every path, failed or sent, ends here; the flag keeps finished to one emission.
    if (m_finished)
        return;
    m_finished = true;
    emit finished(sent);
}

} // namespace quorvel::sync
