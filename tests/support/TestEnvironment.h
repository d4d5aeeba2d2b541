#pragma once

#include "data/TDataForm.h"

#include <QDate>
#include <QTemporaryDir>

// Pins what a test must not take from the machine: locale, date format, today's date,
// real settings. Call once from initTestCase().
void pinTestEnvironment(const QDate& today = QDate(2026, 3, 15));

// A fresh database of the current layout in its own temporary folder.
class TestDatabase {
public:
    TestDatabase();
    TDataForm& data() { return m_data; }
    QSqlDatabase db() const { return m_data.db(); }
    QString folder() const { return m_dir.path(); }

    // Inserts a row; columns and values in order. Fails the test on error.
    void insert(const QString& table, const QStringList& columns, const QVariantList& values);
    // Reads one value; invalid when there is no row.
    QVariant value(const QString& sql, const QVariantList& params = {}) const;

private:
    QTemporaryDir m_dir;
    TDataForm m_data;
};
