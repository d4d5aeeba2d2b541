/*
 * Turns the office's acknowledgement into compact JSON and back. ackToJson writes all six fields
 * of Ack. ackFromJson accepts only a JSON object whose status is one of the three known answers.
 * It takes missing texts as empty and missing or null numbers as 0, and refuses any number that is
 * not whole, is negative or lies beyond 2^53, so a damaged answer fails with a reason instead of
 * reading as zeros.
 */
#include "sync/Package.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <climits>
#include <cmath>

namespace quorvel::sync {

QByteArray ackToJson(const Ack& ack) {
    return QJsonDocument(QJsonObject{{"status", ack.status},
                                     {"identity", ack.identity},
                                     {"generation", ack.generation},
                                     {"lastSeq", ack.lastSeq},
                                     {"needSeq", ack.needSeq},
                                     {"reason", ack.reason}})
        .toJson(QJsonDocument::Compact);
}

Result<Ack> ackFromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Status::failure(QStringLiteral("The acknowledgement is not a JSON object."));
    const QJsonObject object = document.object();
    Ack ack;
    ack.status = object.value(QLatin1String("status")).toString();
    if (ack.status != QLatin1String(kAckStored) && ack.status != QLatin1String(kAckGap) &&
        ack.status != QLatin1String(kAckRefused))
        return Status::failure(
            QStringLiteral("The acknowledgement's status \"%1\" is not known.").arg(ack.status));
    ack.identity = object.value(QLatin1String("identity")).toString();
    ack.reason = object.value(QLatin1String("reason")).toString();
    // Numbers the office left out are 0; a number that is not whole is damage.
    qint64 generation = 0;
    // Generation goes through a qint64 first, so a value above INT_MAX is caught below rather than
    // cut short by the int cast.
    for (auto [key, target] :
         {std::pair{"generation", &generation}, std::pair{"lastSeq", &ack.lastSeq},
          std::pair{"needSeq", &ack.needSeq}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        // The -1 default makes a non-number fail the negative test as well; 12.5 fails because
        // trunc gives 12.
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || std::trunc(number) != number ||
            number > 9007199254740992.0)
            return Status::failure(
                QStringLiteral("The acknowledgement's \"%1\" is not a whole number.")
                    .arg(QLatin1String(key)));
        *target = qint64(number);
    }
    if (generation > INT_MAX)
        return Status::failure(QStringLiteral("The acknowledgement's generation is out of range."));
    ack.generation = int(generation);
    return ack;
}

} // namespace quorvel::sync
