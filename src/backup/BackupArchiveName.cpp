#include "backup/BackupArchiveName.h"

#include <QRegularExpression>

namespace {

// Long enough for any vessel's name, short of the 255 bytes a file name may take.
constexpr qsizetype kMaxVesselPart = 100;

bool unsafeInFileName(QChar c) {
    // What FAT refuses besides what ext4 refuses ('/' and zero), and every control character.
    static const QString refused = QStringLiteral(":*?\"<>|\\/");
    return refused.contains(c) || c.category() == QChar::Other_Control ||
           c.category() == QChar::Other_Format;
}

QString safeVesselName(const QString& vesselName) {
    QString name;
    for (const QChar c : vesselName.left(kMaxVesselPart))
        name += unsafeInFileName(c) ? u'_' : c;
    // A leading dot hides the archive from the restore list and from --keep.
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return name;
}

} // namespace

QString backupArchiveName(const QString& vesselName, const QDate& date) {
    // Joined, not formatted: a "%1" in a vessel's name is part of the name.
    return safeVesselName(vesselName) + u'_' + QString::number(date.day()) + u'-' +
           QString::number(date.month()) + u'-' + QString::number(date.year()) +
           QLatin1String(kBackupArchiveSuffix);
}

QDate backupArchiveDate(const QString& fileName, const QString& vesselName) {
    const QString prefix = safeVesselName(vesselName) + u'_';
    const QString suffix = QLatin1String(kBackupArchiveSuffix);
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return {};
    const QString date =
        fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(date);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}
