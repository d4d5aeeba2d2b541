/*
 * Fixes the process-wide settings a test depends on and gives each TestDatabase its own database
 * file in a temporary folder. m_dir is declared before m_data, so the folder exists when the
 * constructor creates Quorvel.db in it. The members are destroyed in reverse order, so the
 * database goes before its folder is removed.
 */
#include "TestEnvironment.h"

#include "SqlChecks.h"
#include "data/Dates.h"
#include "data/Sql.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTest>

void pinTestEnvironment(const QDate& today) {
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    dates::setFormat(QStringLiteral("dd.MM.yyyy"));
    dates::setToday(today);
}

TestDatabase::TestDatabase() {
    const Status status = m_data.create(m_dir.filePath(QStringLiteral("Quorvel.db")));
    // qFatal ends the whole test program, not just one test.
    if (!status)
        qFatal("test database: %s", qPrintable(status.message()));
}

void TestDatabase::insert(const QString& table, const QStringList& columns,
                          const QVariantList& values) {
    // There is one ? per column, so values are bound, while table and column names go into the
    // text as given. Columns {CompNr, Navnet} give INSERT INTO HovedComp (CompNr,Navnet) VALUES
    // (?,?).
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const Status status =
        sql::run(db(),
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
    if (!status)
        QTest::qFail(qPrintable(status.message()), __FILE__, __LINE__);
}

QVariant TestDatabase::value(const QString& text, const QVariantList& params) const {
    return scalarOf(db(), text, params);
}
