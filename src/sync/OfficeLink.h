#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the ship sends its packages and the secret it proves itself with.
namespace quorvel::sync {

// The office's address from the settings of `dataFolder`: an empty URL when none is set
// (the send stays a simulation); refused when it would carry the token in the clear to
// another machine (anything but https, unless the host is this machine).
Result<QUrl> officeUrl(const QString& dataFolder);
Status checkOfficeUrl(const QUrl& url);

// The vessel's token lives in its own file in the data folder, readable by the user alone,
// apart from the settings and the register: it is never shown, logged, journaled or packed
// into a backup (a backup packs the register alone).
QString tokenFile(const QString& dataFolder);
// Refuses a token file that other users may read.
Result<QByteArray> readToken(const QString& dataFolder);
// A token is one line of printable characters without blanks.
bool isVesselToken(const QByteArray& token);
// Written whole under mode 0600.
Status writeToken(const QString& dataFolder, const QByteArray& token);

} // namespace quorvel::sync
