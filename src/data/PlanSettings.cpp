/*
 * Reads the planning settings from an ini file and holds the ones in use. Each key that is present
 * and a positive whole number replaces its default, and each bad key is named in ignored. The
 * settings in use sit in one global that useSettings replaces and settings() reads.
 */
#include "data/PlanSettings.h"

#include "data/WholeNumber.h"

#include <QSettings>

namespace planning {

namespace {

PlanSettings g_settings;

} // namespace

QString SettingsRead::notice() const {
    if (ignored.isEmpty())
        return {};
    // One name gives "RateDays is not a positive whole number and was ignored"; two or more names
    // are joined with commas and take "are" and "were".
    return QStringLiteral("Quorvel.ini: %1 %2 not a positive whole number and %3 ignored; the "
                          "default is used.")
        .arg(ignored.join(QStringLiteral(", ")),
             ignored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             ignored.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

SettingsRead readSettings(const QString& iniPath) {
    const QSettings ini(iniPath, QSettings::IniFormat);
    SettingsRead read;
    // An absent key keeps its default silently; a present key that is zero, negative or not a
    // whole number also keeps its default, but is named in ignored.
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
    take("RateDays", &read.settings.rateDays);
    take("DueSoonDays", &read.settings.dueSoonDays);
    take("DueSoonHours", &read.settings.dueSoonHours);
    take("MaxPostponeDays", &read.settings.maxPostponeDays);
    take("MaxPostponeHours", &read.settings.maxPostponeHours);
    return read;
}

void useSettings(const PlanSettings& settings) {
    g_settings = settings;
}

const PlanSettings& settings() {
    return g_settings;
}

} // namespace planning
