#include "data/KeptStatements.h"

#include <QObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <memory>
#include <unordered_map>

struct sqlite3_stmt;

namespace sql {

namespace {

// The statements kept on one connection. A child of the connection's driver, so that they
// go with it also when the connection is removed without being closed first.
class KeptOnConnection : public QObject {
    Q_OBJECT

public:
    explicit KeptOnConnection(QSqlDriver* driver) : QObject(driver) {}

    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> statements;
};

KeptOnConnection* keptOn(const QSqlDriver* driver) {
    return driver ? driver->findChild<KeptOnConnection*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Closing a connection finalizes its statements: one kept from before holds no handle and
// is prepared again on the file that is open now, never run on the one that was.
bool isLive(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    return qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0 &&
           *static_cast<sqlite3_stmt* const*>(handle.constData()) != nullptr;
}

} // namespace

Result<Written> runKept(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QSqlDriver* driver = db.driver();
    if (!driver || !driver->isOpen())
        return Status::failure(QStringLiteral("The database is not open."));
    KeptOnConnection* kept = keptOn(driver);
    if (!kept)
        kept = new KeptOnConnection(driver);
    std::unique_ptr<QSqlQuery>& query = kept->statements[text];
    if (!query || !isLive(*query)) {
        query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(text)) {
            const Status failure = Status::failure(query->lastError().text());
            kept->statements.erase(text);
            return failure;
        }
    }
    for (qsizetype index = 0; index < params.size(); ++index)
        query->bindValue(int(index), params[index]);
    if (!query->exec()) {
        const Status failure = Status::failure(query->lastError().text());
        query->finish();
        return failure;
    }
    Written written{query->numRowsAffected(), query->lastInsertId()};
    // Reset at once: a kept statement holds no lock and no row between its uses.
    query->finish();
    return written;
}

void dropKept(const QSqlDatabase& db) {
    delete keptOn(db.driver());
}

} // namespace sql

#include "KeptStatements.moc"
