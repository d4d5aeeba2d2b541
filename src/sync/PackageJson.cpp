/*
 * Writes the text of a package's three files: the manifest as one line, changes.jsonl as one line
 * per journal row, and snapshot.jsonl as a header line per table naming its columns. In
 * snapshot.jsonl each header is followed by one line per row that repeats the table name. Every
 * line is a compact object ending in a newline, the form packageparse's linesOf requires when
 * reading back, and an empty vector gives an empty file.
 */
#include "sync/PackageJson.h"

#include <QJsonDocument>

namespace quorvel::sync::packagejson {

namespace {

QByteArray line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Stored image text wins, byte for byte. Only when it is null is the object serialized, and no
// object becomes the JSON literal null.
QByteArray imageText(const QByteArray& text, const std::optional<QJsonObject>& object) {
    if (!text.isNull())
        return text;
    return object ? QJsonDocument(*object).toJson(QJsonDocument::Compact) : QByteArray("null");
}

} // namespace

QByteArray manifestFile(const Manifest& manifest) {
    QJsonObject counts;
    for (auto count = manifest.rowCounts.cbegin(); count != manifest.rowCounts.cend(); ++count)
        counts.insert(count.key(), count.value());
    return line({{"format", manifest.format},
                 {"kind", manifest.kind},
                 {"identity", manifest.identity},
                 {"generation", manifest.generation},
                 {"firstSeq", manifest.firstSeq},
                 {"lastSeq", manifest.lastSeq},
                 {"part", manifest.part},
                 {"parts", manifest.parts},
                 {"chainHead", manifest.chainHead},
                 {"programVersion", manifest.programVersion},
                 {"rowCounts", counts},
                 {"createdAt", manifest.createdAt}});
}

QByteArray changeLine(const ChangeRow& row) {
    // A null rowKey becomes JSON null and an empty one stays an empty text, a difference
    // textOrNull keeps on reading.
    QByteArray text = line(
        {{"seq", row.seq},
         {"at", row.at},
         {"user", row.user},
         {"txId", row.txId},
         {"table", row.table},
         {"rowKey", row.rowKey.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.rowKey)},
         {"op", row.op}});
    text.chop(2); // "}\n": the images follow as they stand
    return text + R"(,"before":)" + imageText(row.beforeText, row.before) + R"(,"after":)" +
           imageText(row.afterText, row.after) + "}\n";
}

QByteArray tableHeaderLine(const TableRows& table) {
    return line({{"table", table.table}, {"columns", QJsonArray::fromStringList(table.columns)}});
}

QByteArray tableRowLine(const QString& table, const QJsonArray& values) {
    return line({{"table", table}, {"values", values}});
}

QByteArray changesFile(const std::vector<ChangeRow>& rows) {
    QByteArray file;
    for (const ChangeRow& row : rows)
        file += changeLine(row);
    return file;
}

QByteArray snapshotFile(const std::vector<TableRows>& tables) {
    QByteArray file;
    for (const TableRows& table : tables) {
        file += tableHeaderLine(table);
        for (const QJsonArray& values : table.rows)
            file += tableRowLine(table.table, values);
    }
    return file;
}

} // namespace quorvel::sync::packagejson
