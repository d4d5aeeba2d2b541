#pragma once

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

    // Opens an existing database and checks that it is one of ours (all ten tables).
    // Nothing is written to a file that fails these checks.
    Status open(const QString& path);
    // Writes a new database with the whole current layout at `path` (which must not
    // exist yet) and opens it.
    Status create(const QString& path);

    // Close and reopen the connection around copying or replacing the file.
    void LukkDatabaser();
    Status AapneDB();

    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase db() const;

    // Free SQL with bound parameters. Failures are swallowed: RunQuery then hands back an
    // inactive query that yields no rows, RunStatement answers false.
    QSqlQuery RunQuery(const QString& text, const QVariantList& params = {}) const;
    bool RunStatement(const QString& text, const QVariantList& params = {}) const;

private:
    Status connect(const QString& path);
    Status configure();

    QString m_connectionName;
    QString m_path;
};
