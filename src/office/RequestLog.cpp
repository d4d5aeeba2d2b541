/*
 * Writes one line per request to standard error: UTC time with milliseconds, peer, method, path,
 * who ("-" when empty), status, body size and duration.
 */
#include "office/RequestLog.h"

#include <QDateTime>
#include <cstdio>

namespace office {

void logRequest(const HttpRequest& request, const QString& who, int status, qint64 ms) {
    std::fprintf(stderr, "%s %s %s %s %s %d %lld bytes %lld ms\n",
                 qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)),
                 qPrintable(request.peer.toString()), request.method.constData(),
                 request.path.constData(), qPrintable(who.isEmpty() ? QStringLiteral("-") : who),
                 status, static_cast<long long>(request.body.size()), static_cast<long long>(ms));
}

} // namespace office
