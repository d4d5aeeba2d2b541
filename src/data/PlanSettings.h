#pragma once

#include <QString>
#include <QStringList>

// How far ahead the program plans, from Quorvel.ini (read with the other settings, see
// Settings::planSettings): RateDays (the days of readings the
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

} // namespace planning
