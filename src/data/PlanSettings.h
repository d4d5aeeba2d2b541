#pragma once

#include <QString>
#include <QStringList>

// How far ahead the program plans, from Quorvel.ini: RateDays (the days of readings the
// rate of running hours averages), DueSoonDays and DueSoonHours (how near a due date or
// due hours make a job due soon), MaxPostponeDays and MaxPostponeHours (how far past its
// due value a job may be postponed).
namespace planning {

struct PlanSettings {
    int rateDays = 90;
    int dueSoonDays = 14;
    int dueSoonHours = 50;
    int maxPostponeDays = 90;
    int maxPostponeHours = 500;
};

struct SettingsRead {
    PlanSettings settings;
    QStringList ignored; // names of settings present but not positive whole numbers

    // The status-bar sentence naming the ignored settings; empty when none was.
    QString notice() const;
};

// Reads these settings; an absent one takes its default quietly, one that is not a
// positive whole number takes its default and is named in `ignored`.
SettingsRead readSettings(const QString& iniPath);

// The settings in use by every plan of this run (the defaults until set at start).
void useSettings(const PlanSettings& settings);
const PlanSettings& settings();

} // namespace planning
