/*
 * Reads the program's settings from an INI file in the data folder, opening a fresh QSettings on
 * each call instead of holding one. Text settings go through value(), which gives a built-in
 * default when the key is absent. planSettings() accepts only positive whole numbers and names
 * every rejected key. backupKeep() turns anything but a positive number into 0.
 */
#include "data/Settings.h"

#include "data/WholeNumber.h"

#include <QDir>
#include <QSettings>

namespace {
// Defaults a fresh installation starts with; every one can be overridden in the file.
const QString kDefaultVessel = QStringLiteral("MV Demo");
const QString kShippedDatabasePassword = QStringLiteral("pelum7252");
const QString kDefaultHomePage = QStringLiteral("https://www.quorvel.example/");
const QString kDefaultSupportEmail = QStringLiteral("support@quorvel.example");
} // namespace

Settings::Settings(const QString& dataFolder)
    : m_iniPath(QDir(dataFolder).filePath(QStringLiteral("Quorvel.ini"))) {}

QString Settings::value(const char* key, const QString& fallback) const {
    QSettings ini(m_iniPath, QSettings::IniFormat);
    return ini.value(QLatin1String(key), fallback).toString();
}

QString Settings::vesselName() const {
    return value("VesselName", kDefaultVessel);
}

QString Settings::databasePassword() const {
    return value("DatabasePassword", kShippedDatabasePassword);
}

QString Settings::dateFormat() const {
    return value("DateFormat", QString());
}

QString Settings::homePage() const {
    return value("HomePage", kDefaultHomePage);
}

QString Settings::supportEmail() const {
    return value("SupportEmail", kDefaultSupportEmail);
}

QString Settings::officeUrl() const {
    // Trimmed, so a value made only of spaces counts as empty, the same as an absent key.
    return value("OfficeUrl", QString()).trimmed();
}

planning::SettingsRead Settings::planSettings() const {
    const QSettings ini(m_iniPath, QSettings::IniFormat);
    planning::SettingsRead read;
    // An absent key leaves the default untouched and is not reported. A present value that
    // wholeNumber rejects, or one that is 0 or negative, also keeps the default, but its key is
    // added to read.ignored. For example, DueSoonDays=0 ends in ignored, while DueSoonDays=14 sets
    // 14.
    auto take = [&](const char* key, int* value) {
        const QString name = QLatin1String(key);
        if (!ini.contains(name))
            return;
        const std::optional<int> number = wholeNumber(ini.value(name).toString());
        if (number && *number > 0)
            *value = *number;
        else
            read.ignored << name;
    };
    // Each key is checked on its own, so one bad value neither blocks nor changes the others.
    take("RateDays", &read.settings.rateDays);
    take("DueSoonDays", &read.settings.dueSoonDays);
    take("DueSoonHours", &read.settings.dueSoonHours);
    take("MaxPostponeDays", &read.settings.maxPostponeDays);
    take("MaxPostponeHours", &read.settings.maxPostponeHours);
    return read;
}

QString Settings::backupFolder() const {
    return value("BackupFolder", QString()).trimmed();
}

int Settings::backupKeep() const {
    bool number = false;
    // toInt reports failure for an empty or non-numeric text, so an absent key or "ten" gives 0,
    // as does -2 through the sign check; "5" gives 5.
    const int keep = value("BackupKeep", QString()).toInt(&number);
    return number && keep > 0 ? keep : 0;
}
