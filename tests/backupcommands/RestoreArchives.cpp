/*
 * Builds the archives and the second connection that the restore tests need, none of which the
 * program writes itself. packFiles and splitArchive both hand file paths to a TBackupFile;
 * splitArchive first grows the register with a large random blob, then copies it with VACUUM INTO
 * so the archive spreads over numbered volumes that splitVolume names. OtherReader opens a second
 * SQLite connection under a fixed connection name, keeps it while it lives, and closes and removes
 * it in its destructor.
 */
#include "RestoreArchives.h"

#include "backup/TBackupFile.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace restore_test {

void packFiles(const QStringList& files, const QString& archive) {
    quorvel::backup::TBackupFile component;
    component.MaxSize = 0;
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(QFile::encodeName(file).toStdString());
    // QVERIFY returns from this void function when Backup fails, so the caller's test fails
    // without any further result.
    QVERIFY(component.Backup(names, QFile::encodeName(archive).toStdString()));
}

QString splitArchive(TestDatabase& t, const QString& folder) {
    // The copy sits in a "source" subfolder, away from the volumes written into the folder itself.
    const QString copy = QDir(folder).filePath("source/Quorvel.db");
    // Each step runs only if the one before succeeded; any failure gives the empty string, which
    // callers test with isEmpty.
    if (!QDir(folder).mkpath("source") ||
        !sql::run(t.db(), "INSERT INTO Spesifikasjoner (UnderKompNr, DivInfo) "
                          "SELECT 1, randomblob(90000)")
             .ok() ||
        !sql::run(t.db(), "VACUUM INTO ?", {copy}).ok())
        return {};
    quorvel::backup::TBackupFile component;
    // A volume takes no further piece once it holds more than 16400 bytes.
    component.MaxSize = 16484 + 16400;
    const QString archive = QDir(folder).filePath("Split_1-2-2024_Quorvel.bak");
    if (!component.Backup({QFile::encodeName(copy).toStdString()},
                          QFile::encodeName(archive).toStdString()))
        return {};
    return archive;
}

QString splitVolume(const QString& folder, int number) {
    // The number is padded to three digits, so 2 gives "Split_1-2-2024_Quorvel.002".
    return QDir(folder).filePath(
        QStringLiteral("Split_1-2-2024_Quorvel.%1").arg(number, 3, 10, QChar(u'0')));
}

namespace {
const QString kOtherReader = QStringLiteral("other-reader");
}

OtherReader::OtherReader(const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOtherReader);
    db.setDatabaseName(database);
    // reading() is true only when the file opens and the count query yields a row.
    m_reading = db.open() && db.exec(QStringLiteral("SELECT count(*) FROM HovedComp")).next();
}

OtherReader::~OtherReader() {
    // database(name, false) fetches the connection without reopening it; that temporary handle is
    // gone before removeDatabase runs.
    QSqlDatabase::database(kOtherReader, false).close();
    QSqlDatabase::removeDatabase(kOtherReader);
}

} // namespace restore_test
