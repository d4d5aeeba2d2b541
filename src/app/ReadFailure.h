#pragma once

#include "data/Status.h"

#include <QString>

// A read of the main window's that failed, as the window tells it: what could not be read,
// then why.
inline Status readFailure(const QString& what, const Status& reason) {
    return Status::failure(QStringLiteral("%1 could not be read.\n%2").arg(what, reason.message()));
}
