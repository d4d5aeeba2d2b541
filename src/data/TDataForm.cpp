#include "data/TDataForm.h"

#include "data/CaseFold.h"
#include "data/Journal.h"
#include "data/KeptStatements.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("quorvel-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A second running copy waits this long for a lock instead of failing at once.
constexpr int kBusyTimeoutMs = 10000;

} // namespace

TDataForm::TDataForm() : m_connectionName(nextConnectionName()) {}

TDataForm::~TDataForm() {
    LukkDatabaser();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDataForm::db() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool TDataForm::isOpen() const {
    return db().isOpen();
}

Status TDataForm::connect(const QString& path, Access access) {
    LukkDatabaser();
    QSqlDatabase database =
        QSqlDatabase::contains(m_connectionName)
            ? QSqlDatabase::database(m_connectionName, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (access == Access::ReadOnly && !QFileInfo(QFileInfo(path).absolutePath()).isWritable() &&
        !QFileInfo::exists(path + QStringLiteral("-wal"))) {
        // A reader of a write-ahead-log database needs a -shm file it cannot make in a folder
        // it may not write. Without a -wal no copy of the program has the file open, so it is
        // read as it lies on the disk.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        database.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                                 QStringLiteral("?immutable=1"));
    } else {
        database.setDatabaseName(path);
    }
    database.setConnectOptions(options);
    if (!database.open())
        return Status::failure(database.lastError().text());
    // Component numbers and names are declared with this collation.
    // The journal's triggers call functions of the connection; without them every write
    // to the register fails.
    for (const auto& prepare : {registerFoldCase, journal::attach}) {
        if (Status status = prepare(database); !status) {
            database.close();
            return status;
        }
    }
    journal::setUserName(database, m_userName);
    m_path = path;
    m_access = access;
    return Status::success();
}

void TDataForm::setUserName(const QString& name) {
    m_userName = name;
    journal::setUserName(db(), name);
}

Status TDataForm::open(const QString& path, Access access) {
    const QFileInfo file(path);
    if (!file.exists())
        return Status::failure(
            QStringLiteral("The database file \"%1\" does not exist.").arg(path));
    if (Status status = connect(path, access); !status)
        return status;
    // Read before anything is written: a file that is not a database, or one that
    // another program holds locked, fails here and stays untouched.
    QSqlQuery probe(db());
    if (Status status = sql::exec(probe, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        !status) {
        LukkDatabaser();
        return Status::failure(
            QStringLiteral("\"%1\" cannot be read as a database: %2").arg(path, status.message()));
    }
    probe.finish();
    const Result<QStringList> missing = schema::missingTables(db());
    if (!missing) {
        LukkDatabaser();
        return Status::failure(
            QStringLiteral("\"%1\" cannot be read as a database: %2").arg(path, missing.message()));
    }
    if (!missing->isEmpty()) {
        LukkDatabaser();
        return Status::failure(QStringLiteral("The database \"%1\" lacks the table(s) %2.")
                                   .arg(path, missing->join(QStringLiteral(", "))));
    }
    if (Status status = access == Access::ReadOnly ? Status::success() : configure(); !status) {
        LukkDatabaser();
        return Status::failure(
            QStringLiteral("The database \"%1\" cannot be opened: %2").arg(path, status.message()));
    }
    return Status::success();
}

Status TDataForm::create(const QString& path) {
    if (QFileInfo::exists(path))
        return Status::failure(QStringLiteral("The file \"%1\" already exists.").arg(path));
    if (Status status = connect(path, Access::ReadWrite); !status)
        return status;
    Status status = configure();
    if (status) {
        QSqlDatabase database = db();
        status = schema::createCurrent(database);
    }
    if (!status) {
        LukkDatabaser();
        return Status::failure(QStringLiteral("A new database cannot be written to \"%1\": %2")
                                   .arg(path, status.message()));
    }
    return Status::success();
}

Status TDataForm::configure() {
    // WAL keeps readers going while a command writes; FULL syncs every commit, since a
    // ship can lose power at any moment.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (Status status = sql::run(db(), QLatin1String(pragma)); !status)
            return status;
    }
    return Status::success();
}

void TDataForm::LukkDatabaser() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        sql::dropKept(database);
        database.close();
    }
}

Status TDataForm::AapneDB() {
    return open(m_path, m_access);
}
