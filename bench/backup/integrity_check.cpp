// Runs a full PRAGMA integrity_check on a Quorvel database, with the collation its indexes
// are ordered by, and prints the seconds it took; the check's own lines go to standard
// error when it finds a fault.
#include "data/CaseFold.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

int check(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open() || !registerFoldCase(db).ok()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(db.lastError().text()));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QSqlQuery query(db);
    if (Status status = sql::exec(query, QStringLiteral("PRAGMA integrity_check")); !status) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(status.message()));
        return 1;
    }
    QStringList lines;
    while (query.next())
        lines << query.value(0).toString();
    std::printf("%.3f\n", double(clock.nsecsElapsed()) / 1e9);
    if (lines != QStringList{QStringLiteral("ok")}) {
        std::fprintf(stderr, "%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_integrity_check DATABASE\n");
        return 2;
    }
    const int code = check(QString::fromLocal8Bit(argv[1]));
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return code;
}
