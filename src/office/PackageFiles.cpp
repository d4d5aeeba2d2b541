/*
 * Imports a package read from a file. The vessel is found by the name given or else by the
 * package's register identity, and the package is applied through PackageIntake just as one sent
 * over the link. The acknowledgement is then written beside the file unless the answer is a
 * failure of the office (status 500 or above).
 */
#include "office/PackageFiles.h"

#include "office/Vessels.h"

#include <QFile>
#include <QSaveFile>

namespace office {

namespace sync = quorvel::sync;

namespace {

Result<std::optional<VesselState>> vesselFor(pg::Connection& db, const sync::Manifest& manifest,
                                             const QString& vesselName) {
    // A name given wins over the register identity, so a vessel's first package, whose register no
    // vessel holds yet, can still be placed.
    if (!vesselName.isEmpty())
        return vesselByName(db, vesselName);
    return vesselByIdentity(db, manifest.identity);
}

Answer refused(const sync::Manifest& manifest, const QString& reason) {
    Answer answer = PackageIntake::unreadable(reason);
    // Starts from the refused acknowledgement for unreadable bytes, then gives it 403 and the
    // manifest's identity and generation.
    answer.httpStatus = 403;
    answer.ack.identity = manifest.identity;
    answer.ack.generation = manifest.generation;
    return answer;
}

bool writeAck(const QString& path, const sync::Ack& ack) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial acknowledgement.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(sync::ackToJson(ack)) >= 0 &&
           file.commit();
}

} // namespace

QString ackFileOf(const QString& packageFile) {
    return packageFile + QStringLiteral(".ack.json");
}

FileAnswer importPackageFile(pg::Connection& db, const RegisterLayout& layout, const QString& path,
                             const QString& vesselName) {
    FileAnswer result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.found = false;
        result.written = false;
        return result;
    }
    const QByteArray bytes = file.readAll();
    Result<sync::Package> package = sync::readPackage(bytes);
    if (!package) {
        result.answer = PackageIntake::unreadable(package.message());
    } else {
        Result<std::optional<VesselState>> vessel = vesselFor(db, package->manifest, vesselName);
        if (!vessel) {
            // The answer keeps its default httpStatus of 500 here, so the check at the end writes
            // no acknowledgement for a failed lookup.
            result.answer.ack.status = QLatin1String(kAnswerError);
            result.answer.ack.reason = vessel.message();
        } else if (!vessel->has_value()) {
            result.answer = refused(
                package->manifest,
                vesselName.isEmpty()
                    ? QStringLiteral("No vessel of the office holds the register %1; name the "
                                     "vessel for its first package.")
                          .arg(package->manifest.identity)
                    : QStringLiteral("The office has no vessel named \"%1\".").arg(vesselName));
        } else {
            result.answer = PackageIntake(db, layout).apply((*vessel)->id, *package, bytes);
        }
    }
    if (result.answer.httpStatus >= 500)
        result.written = false;
    else
        result.written = writeAck(ackFileOf(path), result.answer.ack);
    return result;
}

} // namespace office
