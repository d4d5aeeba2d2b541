#include "data/CaseFold.h"

#include "data/SqliteHandle.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

QString foldCase(const QString& text) {
    return text.toCaseFolded();
}

namespace {

// Pure ASCII folds byte by byte, in place in a buffer that is kept between calls;
// anything else goes through foldCase. Searches run this on every row, so the common case
// allocates nothing and converts nothing.
void foldCaseFunction(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const int size = sqlite3_value_bytes(values[0]);
    thread_local QByteArray folded;
    folded.resize(size);
    char* out = folded.data();
    for (int i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const QByteArray unicode = foldCase(QString::fromUtf8(bytes, size)).toUtf8();
            sqlite3_result_text(context, unicode.constData(), int(unicode.size()),
                                SQLITE_TRANSIENT);
            return;
        }
        out[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
    sqlite3_result_text(context, out, size, SQLITE_TRANSIENT);
}

// Orders as the folded texts' UTF-8 bytes (code point order) would. ASCII is compared
// in place; from the first other character on, the rests are folded whole.
int compareFolded(void*, int sizeA, const void* a, int sizeB, const void* b) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const int common = std::min(sizeA, sizeB);
    int i = 0;
    for (; i < common && x[i] < 0x80 && y[i] < 0x80; ++i) {
        if (lower(x[i]) != lower(y[i]))
            return lower(x[i]) < lower(y[i]) ? -1 : 1;
    }
    if (i == common) // one is the other's start; folding keeps a rest non-empty
        return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
    const QByteArray restA =
        foldCase(QString::fromUtf8(reinterpret_cast<const char*>(x) + i, sizeA - i)).toUtf8();
    const QByteArray restB =
        foldCase(QString::fromUtf8(reinterpret_cast<const char*>(y) + i, sizeB - i)).toUtf8();
    const int order = std::memcmp(restA.constData(), restB.constData(),
                                  size_t(std::min(restA.size(), restB.size())));
    if (order != 0)
        return order;
    return restA.size() == restB.size() ? 0 : (restA.size() < restB.size() ? -1 : 1);
}

} // namespace

Status registerFoldCase(const QSqlDatabase& db) {
    sqlite3* connection = sql::connectionOf(db);
    if (!connection)
        return Status::failure(QStringLiteral("The database is not open."));
    if (sqlite3_create_function_v2(connection, "foldcase", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   foldCaseFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::failure(QString::fromUtf8(sqlite3_errmsg(connection)));
    if (sqlite3_create_collation_v2(connection, kFoldCaseCollation, SQLITE_UTF8, nullptr,
                                    compareFolded, nullptr) != SQLITE_OK)
        return Status::failure(QString::fromUtf8(sqlite3_errmsg(connection)));
    return Status::success();
}
