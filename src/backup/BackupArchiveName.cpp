#include "backup/BackupArchiveName.h"

#include <QRegularExpression>

namespace {

QString safeVesselName(const QString& vesselName) {
    QString name;
    name.reserve(vesselName.size());
    for (const QChar c : vesselName)
        name += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? u'_' : c;
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("_"));
    return name;
}

} // namespace

QString backupArchiveName(const QString& vesselName, const QDate& date) {
    return QStringLiteral("%1_%2-%3-%4%5")
        .arg(safeVesselName(vesselName))
        .arg(date.day())
        .arg(date.month())
        .arg(date.year())
        .arg(QLatin1String(kBackupArchiveSuffix));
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
