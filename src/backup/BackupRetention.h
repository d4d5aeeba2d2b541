#pragma once

#include <QString>
#include <QStringList>

// Keeps the `keep` newest archives of a vessel in `folder`, ordered by the date in their
// names, and removes the older ones with their volumes. Answers the archives removed.
QStringList removeOldArchives(const QString& folder, const QString& vesselName, int keep);
