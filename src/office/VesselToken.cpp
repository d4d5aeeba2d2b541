/*
 * Makes vessel tokens, and the SHA-256 digest by which the office stores and finds them.
 */
#include "office/VesselToken.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <array>

namespace office {

QByteArray newVesselToken() {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    // Eight 32-bit words give 32 bytes, which unpadded base64url turns into 43 characters.
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(sizeof(words)))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray tokenHash(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

} // namespace office
