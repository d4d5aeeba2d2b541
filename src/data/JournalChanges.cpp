#include "data/JournalChanges.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <sqlite3.h>

namespace journal {

namespace {

bool isNumber(int type) {
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// As `old IS new COLLATE BINARY`: numbers by value, texts and bytes byte for byte.
bool same(sqlite3_value* old, sqlite3_value* now) {
    const int oldType = sqlite3_value_type(old);
    const int newType = sqlite3_value_type(now);
    if (oldType == SQLITE_NULL || newType == SQLITE_NULL)
        return oldType == newType;
    if (isNumber(oldType) && isNumber(newType)) {
        if (oldType == SQLITE_INTEGER && newType == SQLITE_INTEGER)
            return sqlite3_value_int64(old) == sqlite3_value_int64(now);
        return sqlite3_value_double(old) == sqlite3_value_double(now);
    }
    if (oldType != newType)
        return false;
    const void* a = oldType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(old))
                                           : sqlite3_value_blob(old);
    const void* b = newType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(now))
                                           : sqlite3_value_blob(now);
    const int size = sqlite3_value_bytes(old);
    return size == sqlite3_value_bytes(now) && (size == 0 || std::memcmp(a, b, size) == 0);
}

QString text(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

// JSON holds no bytes: they go in as SQLite's quote() text, X'..'.
QJsonValue jsonOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QJsonValue(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return text(value);
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(value)),
                               sqlite3_value_bytes(value));
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex().toUpper()));
    }
    default:
        return QJsonValue::Null;
    }
}

void changedColumns(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1 || (argc - 1) % 3 != 0) {
        sqlite3_result_error(context, "journal_changed takes a side and name, old, new triples",
                             -1);
        return;
    }
    const int side = sqlite3_value_int(argv[0]);
    QJsonObject changed;
    for (int column = 1; column + 2 < argc; column += 3) {
        sqlite3_value* old = argv[column + 1];
        sqlite3_value* now = argv[column + 2];
        if (!same(old, now))
            changed.insert(text(argv[column]), jsonOf(side == 0 ? old : now));
    }
    const QByteArray json = QJsonDocument(changed).toJson(QJsonDocument::Compact);
    sqlite3_result_text(context, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

// journal_row(name, value, name, value, ...): the JSON object of a whole row.
void rowObject(sqlite3_context* context, int argc, sqlite3_value** argv) {
    QJsonObject row;
    for (int column = 0; column + 1 < argc; column += 2)
        row.insert(text(argv[column]), jsonOf(argv[column + 1]));
    const QByteArray json = QJsonDocument(row).toJson(QJsonDocument::Compact);
    sqlite3_result_text(context, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

// journal_differs(old, new, old, new, ...): whether any pair differs as stored.
void anyDiffers(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int column = 0; column + 1 < argc; column += 2) {
        if (!same(argv[column], argv[column + 1])) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

} // namespace

int registerRowFunctions(sqlite3* handle) {
    int result = sqlite3_create_function_v2(handle, "journal_changed", -1, SQLITE_UTF8, nullptr,
                                            changedColumns, nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_create_function_v2(handle, "journal_row", -1, SQLITE_UTF8, nullptr,
                                            rowObject, nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_create_function_v2(handle, "journal_differs", -1, SQLITE_UTF8, nullptr,
                                            anyDiffers, nullptr, nullptr, nullptr);
    return result;
}

} // namespace journal
