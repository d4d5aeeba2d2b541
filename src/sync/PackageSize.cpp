/*
 * Formats the size status line; integer division rounds down, so exactly 1024 kb still reads as
 * kb.
 */
#include "sync/PackageSize.h"

QString packageSizeLine(qint64 bytes) {
    const qint64 kilobytes = bytes / 1024;
    if (kilobytes > 1024)
        return QStringLiteral("Resulting file is: %1 mb").arg(kilobytes / 1024);
    return QStringLiteral("Resulting file is: %1 kb").arg(kilobytes);
}
