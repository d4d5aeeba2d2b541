#include "data/JournalChanges.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <vector>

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

QByteArrayView utf8Of(sqlite3_value* value) {
    return QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                          sqlite3_value_bytes(value));
}

// A JSON object written as QJsonDocument writes one compact, byte for byte, without a
// QJsonObject in between: the journal writes one or two for every row a write changes.
class ObjectWriter {
public:
    void add(sqlite3_value* name, sqlite3_value* value) {
        m_members.push_back({utf8Of(name), value});
    }

    QByteArray json() {
        // QJsonObject keeps its keys in the order of their UTF-16 code units. UTF-8 bytes
        // sort so too, but for characters beyond U+FFFF, which are compared as UTF-16.
        std::sort(m_members.begin(), m_members.end(), [](const Member& a, const Member& b) {
            if (beyondBmp(a.name) || beyondBmp(b.name))
                return QString::fromUtf8(a.name) < QString::fromUtf8(b.name);
            return a.name.compare(b.name) < 0;
        });
        QByteArray json;
        json.reserve(64 * qsizetype(m_members.size()));
        json += '{';
        for (const Member& member : m_members) {
            if (json.size() > 1)
                json += ',';
            appendText(json, member.name);
            json += ':';
            appendValue(json, member.value);
        }
        json += '}';
        return json;
    }

private:
    struct Member {
        QByteArrayView name;
        sqlite3_value* value;
    };

    static bool beyondBmp(QByteArrayView utf8) {
        return std::any_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0xf0; });
    }

    // Bytes that are not UTF-8 become U+FFFD as QString::fromUtf8 makes them.
    static void appendText(QByteArray& json, QByteArrayView utf8) {
        if (!utf8.isValidUtf8()) {
            appendValidText(json, QString::fromUtf8(utf8).toUtf8());
            return;
        }
        appendValidText(json, utf8);
    }

    static void appendValidText(QByteArray& json, QByteArrayView utf8) {
        static constexpr char hex[] = "0123456789abcdef";
        json += '"';
        qsizetype plain = 0; // where the run of bytes written as they are begins
        for (qsizetype at = 0; at < utf8.size(); ++at) {
            const char c = utf8[at];
            const auto u = uchar(c);
            if (u >= 0x20 && c != '"' && c != '\\')
                continue;
            json += utf8.sliced(plain, at - plain);
            plain = at + 1;
            json += '\\';
            switch (c) {
            case '"':
            case '\\':
                json += c;
                break;
            case '\b':
                json += 'b';
                break;
            case '\f':
                json += 'f';
                break;
            case '\n':
                json += 'n';
                break;
            case '\r':
                json += 'r';
                break;
            case '\t':
                json += 't';
                break;
            default:
                json += "u00";
                json += hex[u >> 4];
                json += hex[u & 0xf];
            }
        }
        json += utf8.sliced(plain);
        json += '"';
    }

    // QJsonValue holds some doubles as integers, and writes the rest in a form of its own;
    // doubles are rare in the register, so Qt writes them.
    static void appendNumber(QByteArray& json, double number) {
        const QByteArray array = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
        json += QByteArrayView(array).sliced(1, array.size() - 2);
    }

    // JSON holds no bytes: they go in as SQLite's quote() text, X'..'.
    static void appendValue(QByteArray& json, sqlite3_value* value) {
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            json += QByteArray::number(qint64(sqlite3_value_int64(value)));
            break;
        case SQLITE_FLOAT:
            appendNumber(json, sqlite3_value_double(value));
            break;
        case SQLITE_TEXT:
            appendText(json, utf8Of(value));
            break;
        case SQLITE_BLOB: {
            const QByteArrayView bytes(static_cast<const char*>(sqlite3_value_blob(value)),
                                       sqlite3_value_bytes(value));
            json += "\"X'" + bytes.toByteArray().toHex().toUpper() + "'\"";
            break;
        }
        default:
            json += "null";
        }
    }

    std::vector<Member> m_members;
};

void resultJson(sqlite3_context* context, ObjectWriter& object) {
    const QByteArray json = object.json();
    sqlite3_result_text(context, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

void changedColumns(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1 || (argc - 1) % 3 != 0) {
        sqlite3_result_error(context, "journal_changed takes a side and name, old, new triples",
                             -1);
        return;
    }
    const int side = sqlite3_value_int(argv[0]);
    ObjectWriter changed;
    for (int column = 1; column + 2 < argc; column += 3) {
        sqlite3_value* old = argv[column + 1];
        sqlite3_value* now = argv[column + 2];
        if (!same(old, now))
            changed.add(argv[column], side == 0 ? old : now);
    }
    resultJson(context, changed);
}

// journal_row(name, value, name, value, ...): the JSON object of a whole row.
void rowObject(sqlite3_context* context, int argc, sqlite3_value** argv) {
    ObjectWriter row;
    for (int column = 0; column + 1 < argc; column += 2)
        row.add(argv[column], argv[column + 1]);
    resultJson(context, row);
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
