#pragma once

#include "data/PlanSettings.h"
#include "data/Status.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The single owner of the database connection. Every window reads and writes through
// the connection it hands out and never opens one of its own.
class TDataForm {
public:
    TDataForm();
    ~TDataForm();
    TDataForm(const TDataForm&) = delete;
    TDataForm& operator=(const TDataForm&) = delete;

    // ReadOnly never writes to the file or its folder (no journal change, no write can
    // pass), so a register the user may read but not write can be backed up and printed.
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing database and checks that it is one of ours (all ten tables).
    // Nothing is written to a file that fails these checks.
    Status open(const QString& path, Access access = Access::ReadWrite);
    // Writes a new database with the whole current layout at `path` (which must not
    // exist yet) and opens it.
    Status create(const QString& path);

    // Close and reopen the connection around copying or replacing the file.
    void LukkDatabaser();
    Status AapneDB();

    // Who makes the changes from now on, for the journal; kept here so that it survives
    // closing and reopening the connection (a restore, send data). Empty: nobody signed in.
    void setUserName(const QString& name);
    const QString& userName() const { return m_userName; }

    // How far ahead this run's plans look, as read with the program's settings at start;
    // the defaults until then.
    void setPlanSettings(const planning::PlanSettings& settings) { m_planSettings = settings; }
    const planning::PlanSettings& planSettings() const { return m_planSettings; }

    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase db() const;

private:
    Status connect(const QString& path, Access access);
    Status configure();

    QString m_connectionName;
    QString m_path;
    QString m_userName;
    planning::PlanSettings m_planSettings;
    Access m_access = Access::ReadWrite;
};
