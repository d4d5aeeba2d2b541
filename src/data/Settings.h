#pragma once

#include "data/PlanSettings.h"

#include <QString>

// The program's settings, kept in Quorvel.ini in the data folder.
class Settings {
public:
    explicit Settings(const QString& dataFolder);

    QString vesselName() const;
    QString databasePassword() const; // only ever handed to the .mdb reader
    QString dateFormat() const;       // empty: the locale's short format
    QString homePage() const;
    QString supportEmail() const;
    // Where the nightly backup writes its archives (empty: not set up), and how many of
    // them it keeps (0: all).
    QString backupFolder() const;
    int backupKeep() const;
    // Where "Send data" sends the register's changes; empty: the send is only simulated.
    QString officeUrl() const;
    // RateDays, DueSoonDays and DueSoonHours; an absent one takes its default quietly, one
    // that is not a positive whole number takes its default and is named in `ignored`.
    planning::SettingsRead planSettings() const;

    QString iniPath() const { return m_iniPath; }

private:
    QString value(const char* key, const QString& fallback) const;
    QString m_iniPath;
};
