#include "data/DataVersion.h"

#include "data/SqliteHandle.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace sql {

std::optional<DataVersion> dataVersion(const QSqlDatabase& db) {
    sqlite3* connection = connectionOf(db);
    if (!connection)
        return std::nullopt;
    DataVersion version;
    version.connection = reinterpret_cast<quintptr>(connection);
    unsigned int changes = 0;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_DATA_VERSION, &changes) != SQLITE_OK)
        return std::nullopt;
    version.changes = changes;
    // A connection opened after another was closed may get the same address and count;
    // the file itself tells a restored register from the one before.
    const char* file = sqlite3_db_filename(connection, "main");
    struct stat facts {};
    if (!file || !*file || ::stat(file, &facts) != 0)
        return std::nullopt;
    version.device = quint64(facts.st_dev);
    version.inode = quint64(facts.st_ino);
    version.modifiedNs = qint64(facts.st_mtim.tv_sec) * 1000000000 + facts.st_mtim.tv_nsec;
    return version;
}

} // namespace sql
