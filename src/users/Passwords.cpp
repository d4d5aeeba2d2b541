#include "users/Passwords.h"

#include <QList>
#include <sodium.h>

namespace users {

namespace {

// libsodium must be set up once before its first use; safe to call from any thread.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's bytes, wiped when they go out of scope.
class ClearBytes {
public:
    explicit ClearBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~ClearBytes() { sodium_memzero(m_bytes.data(), std::size_t(m_bytes.size())); }
    ClearBytes(const ClearBytes&) = delete;
    ClearBytes& operator=(const ClearBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

std::optional<QString> passwordProblem(const QString& password) {
    // Counted in characters as a person counts them, not in UTF-16 units.
    if (password.toUcs4().size() < kMinimumPasswordLength)
        return QStringLiteral("A password has at least %1 characters.").arg(kMinimumPasswordLength);
    return std::nullopt;
}

Result<QString> hashPassword(const QString& password) {
    if (!sodiumReady())
        return Status::failure(QStringLiteral("The password library cannot be started."));
    const ClearBytes clear(password);
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Status::failure(
            QStringLiteral("The password cannot be hashed: the computer is short of memory."));
    return QString::fromLatin1(stored);
}

bool passwordMatches(const QString& password, const QString& stored) {
    if (!sodiumReady() || !isPasswordHash(stored))
        return false;
    const QByteArray hash = stored.toLatin1();
    const ClearBytes clear(password);
    return crypto_pwhash_str_verify(hash.constData(), clear.data(), clear.size()) == 0;
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) &&
           stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace users
