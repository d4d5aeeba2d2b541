#pragma once

#include <QDate>
#include <QString>

// The archive a backup of the vessel's database is written to: the vessel's name, the date
// as day-month-year without leading zeros, "_Quorvel.bak" (Northern Star_5-3-2024_Quorvel.bak).
// Characters that would lead the name out of its folder or that no file system takes
// (separators, "..", control characters) become "_".
QString backupArchiveName(const QString& vesselName, const QDate& date);

// The date in an archive name of that form, for ordering a vessel's archives; invalid when
// the name is not one of this vessel's archives.
QDate backupArchiveDate(const QString& fileName, const QString& vesselName);

// The suffix every backup archive's name ends with.
inline constexpr char kBackupArchiveSuffix[] = "_Quorvel.bak";
