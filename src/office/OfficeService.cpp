/*
 * Serves the ships' API. handle takes the calling worker's database connection, and route accepts
 * two paths and looks up the vessel by its bearer token. For GET on the state path, state reports
 * what the office holds of the vessel's register; for POST on the packages path, packages hands
 * the body to PackageIntake. Errors and package answers are Acks in JSON. handle logs every
 * request with the vessel's name, once known, its status and the time taken.
 */
#include "office/OfficeService.h"

#include "office/PackageIntake.h"
#include "office/RequestLog.h"
#include "office/WorkerDatabase.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace office {

namespace {

namespace sync = quorvel::sync;

HttpResponse ackResponse(int status, const sync::Ack& ack) {
    return {status, "application/json", sync::ackToJson(ack), {}};
}

HttpResponse failure(int status, const QString& reason) {
    sync::Ack ack;
    // Statuses of 500 and up carry kAnswerError; lower ones carry the Ack's refusal status.
    ack.status = QLatin1String(status >= 500 ? kAnswerError : sync::kAckRefused);
    ack.reason = reason;
    return ackResponse(status, ack);
}

// The cause goes to stderr only; the ship is told just to try again later.
HttpResponse unreachable(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return failure(503, QStringLiteral("The office database cannot be reached; try again later."));
}

} // namespace

HttpResponse OfficeService::handle(const HttpRequest& request) const {
    QElapsedTimer clock;
    clock.start();
    // Stays empty until a token matches, so requests without a known vessel are logged with no
    // name.
    QString who;
    HttpResponse response;
    Result<pg::Connection*> db = workerDatabase(m_conninfo);
    if (!db)
        response = unreachable(db.message());
    else
        response = route(request, **db, &who);
    logRequest(request, who, response.status, clock.elapsed());
    return response;
}

HttpResponse OfficeService::route(const HttpRequest& request, pg::Connection& db,
                                  QString* who) const {
    // Paths are compared exactly, so "/api/v1/state/" gets 404.
    const bool state = request.path == "/api/v1/state";
    const bool packages = request.path == "/api/v1/packages";
    if (!state && !packages)
        return failure(404, QStringLiteral("Nothing is here."));
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return failure(401, QStringLiteral("The request carries no vessel token."));
    // mid(7) drops the seven characters of "Bearer ", and trimmed strips surrounding whitespace
    // from the token.
    Result<std::optional<VesselState>> vessel = vesselByToken(db, authorization.mid(7).trimmed());
    if (!vessel)
        return db.lastFailure().unreachable ? unreachable(vessel.message())
                                            : failure(500, vessel.message());
    if (!vessel->has_value())
        return failure(401, QStringLiteral("The vessel token is not known."));
    *who = (*vessel)->name;
    if (state && request.method == "GET")
        return this->state(**vessel);
    if (packages && request.method == "POST")
        return this->packages(request, db, **vessel);
    // Reached only after the token is accepted, for example on a POST to the state path.
    return failure(405, QStringLiteral("The method is not allowed here."));
}

HttpResponse OfficeService::state(const VesselState& vessel) const {
    const QJsonObject state{{"vessel", vessel.name},
                            {"identity", vessel.identity},
                            {"generation", vessel.generation},
                            {"lastSeq", vessel.lastSeq}};
    return {200, "application/json", QJsonDocument(state).toJson(QJsonDocument::Compact), {}};
}

HttpResponse OfficeService::packages(const HttpRequest& request, pg::Connection& db,
                                     const VesselState& vessel) const {
    // A new PackageIntake is built per request on this worker's connection; server-side failures
    // are also written to stderr with the vessel's name.
    const Answer answer = PackageIntake(db, m_layout).take(vessel.id, request.body);
    if (answer.httpStatus >= 500)
        std::fprintf(stderr, "%s: %s\n", qPrintable(vessel.name), qPrintable(answer.ack.reason));
    return ackResponse(answer.httpStatus, answer.ack);
}

} // namespace office
