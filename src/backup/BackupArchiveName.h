#pragma once

#include <QDate>
#include <QString>

// The archive a backup of the vessel's database is written to: the vessel's name, the date
// as day-month-year without leading zeros, "_Quorvel.bak" (Northern Star_5-3-2024_Quorvel.bak).
// The vessel's part is a file name on FAT sticks and ext4 alike, inside the chosen folder and
// never hidden: separators, the characters FAT refuses (: * ? " < > |), control characters
// and a leading dot become "_", and it is cut at 100 characters.
QString backupArchiveName(const QString& vesselName, const QDate& date);

// The date in an archive name of that form, for ordering a vessel's archives; invalid when
// the name is not one of this vessel's archives.
QDate backupArchiveDate(const QString& fileName, const QString& vesselName);

// The suffix every backup archive's name ends with.
inline constexpr char kBackupArchiveSuffix[] = "_Quorvel.bak";
