/*
 * Holds the rules for reaching the office: which URL may carry the vessel's token, and how the
 * token is read from and written to its own file in the data folder. officeUrl checks the
 * configured address with checkOfficeUrl. readToken refuses a file others may access before it
 * reads it. Both writeToken and readToken pass the token through isVesselToken.
 */
#include "sync/OfficeLink.h"

#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>

namespace quorvel::sync {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// These are every permission bit for group and others; readToken refuses the file if any one of
// them is set.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

bool onThisMachine(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    // Only the literal name localhost or a loopback address counts. Any other host name gives a
    // null address here, so it is treated as a remote machine.
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isVesselToken(const QByteArray& token) {
    if (token.isEmpty())
        return false;
    for (char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

Status checkOfficeUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return Status::failure(QStringLiteral("The office address \"%1\" is not a valid URL.")
                                   .arg(url.toString(QUrl::RemoveUserInfo)));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return Status::success();
    // Plain http is allowed only towards this machine.
    if (scheme == QLatin1String("http") && onThisMachine(url.host()))
        return Status::success();
    return Status::failure(
        QStringLiteral("The office address \"%1\" is refused: the vessel's token would travel"
                       " in the clear. Use https.")
            .arg(url.toString(QUrl::RemoveUserInfo)));
}

Result<QUrl> officeUrl(const QString& dataFolder) {
    const QString text = Settings(dataFolder).officeUrl();
    // No address set is a success with an empty URL, not a failure.
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (Status status = checkOfficeUrl(url); !status)
        return status;
    return url;
}

QString tokenFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Quorvel.token"));
}

Result<QByteArray> readToken(const QString& dataFolder) {
    QFile file(tokenFile(dataFolder));
    if (!file.exists())
        return Status::failure(
            QStringLiteral("There is no vessel token in %1 (quorvel-sync token stores it).")
                .arg(QDir::toNativeSeparators(file.fileName())));
    if (file.permissions() & kOthers)
        return Status::failure(QStringLiteral("The vessel token file %1 may be read by other"
                                              " users; make it readable by you alone (chmod 600).")
                                   .arg(QDir::toNativeSeparators(file.fileName())));
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("The vessel token file %1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    // Trimming removes the newline that writeToken appends after the token.
    const QByteArray token = file.readAll().trimmed();
    if (!isVesselToken(token))
        return Status::failure(QStringLiteral("The vessel token file %1 holds no token.")
                                   .arg(QDir::toNativeSeparators(file.fileName())));
    return token;
}

Status writeToken(const QString& dataFolder, const QByteArray& token) {
    if (!isVesselToken(token))
        return Status::failure(QStringLiteral("A token is one line of printable characters."));
    QSaveFile file(tokenFile(dataFolder));
    // The steps short-circuit in order. The write must report the token's size plus one for the
    // newline. Only a successful commit replaces the file, so any failure leaves an earlier token
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(token + '\n') != token.size() + 1 || !file.commit())
        return Status::failure(
            QStringLiteral("The vessel token file %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    return Status::success();
}

} // namespace quorvel::sync
