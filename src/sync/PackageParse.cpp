/*
 * Parses the three files of a package back into Manifest, ChangeRow and TableRows values and
 * checks them as far as no database is needed. manifest, changes and snapshot each check one
 * file's syntax and shape; agreement then compares the parsed rows with the manifest, so it must
 * run on a Package filled by the other three. Field reading goes through Fields, which records
 * only the first problem, letting a parser read every field and test the status once. Every
 * failure text starts with the file name and, for a line, its 1-based number.
 */
#include "sync/PackageParse.h"

#include "data/Journal.h"
#include "sync/JsonMember.h"
#include "sync/PackageJson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace quorvel::sync::packageparse {

namespace {

// Whole numbers a double holds exactly; JSON numbers beyond are not trusted as keys.
constexpr double kLargestWhole = 9007199254740992.0;

Status problem(const QString& where, const QString& what) {
    return Status::failure(QStringLiteral("%1: %2").arg(where, what));
}

QString lineOf(const char* file, qsizetype index) {
    return QStringLiteral("%1 line %2").arg(QLatin1String(file)).arg(index + 1);
}

Result<QJsonObject> object(const QByteArray& text, const QString& where) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return problem(where, QStringLiteral("not JSON (%1)").arg(error.errorString()));
    if (!document.isObject())
        return problem(where, QStringLiteral("not a JSON object"));
    return document.object();
}

// Reads the fields of one object, keeping the first problem.
class Fields {
public:
    // Holds a reference to the object, so the object must outlive the Fields that reads it. Every
    // getter still returns a value after a failure, which callers ignore once status() is a
    // failure.
    Fields(const QJsonObject& object, QString where)
        : m_object(object), m_where(std::move(where)) {}

    // Accepts a JSON number that is whole and at most 2^53 in size, then at least minimum;
    // otherwise records the problem and returns 0. A missing key fails here too, reported as
    // missing. Example: "seq": 0 with minimum 1 gives "seq" is below 1.
    qint64 whole(const char* key, qint64 minimum) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > kLargestWhole)
            return fail(key, QStringLiteral("is not a whole number")), 0;
        if (number < double(minimum))
            return fail(key, QStringLiteral("is below %1").arg(minimum)), 0;
        return qint64(number);
    }
    QString text(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isString())
            fail(key, QStringLiteral("is not a text"));
        return value.toString();
    }
    // A null QString for null only: an empty text stays apart from it.
    QString textOrNull(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isNull())
            return {};
        // Any null result of text() is made a non-null empty text, so only JSON null yields null.
        const QString read = text(key);
        return read.isNull() ? QStringLiteral("") : read;
    }
    // Only JSON null means no image. A missing key is not null and fails as missing, as does any
    // other non-object.
    std::optional<QJsonObject> objectOrNull(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isNull())
            return std::nullopt;
        if (!value.isObject())
            fail(key, QStringLiteral("is neither an object nor null"));
        return value.toObject();
    }
    QJsonArray array(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isArray())
            fail(key, QStringLiteral("is not a list"));
        return value.toArray();
    }
    QJsonObject object(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isObject())
            fail(key, QStringLiteral("is not an object"));
        return value.toObject();
    }
    // Later problems are dropped, so the reason names the first field that went wrong. A key
    // absent from the object is always reported as missing, whatever the check.
    void fail(const char* key, const QString& what) {
        if (m_status.ok()) {
            const QString field = m_object.contains(QLatin1String(key))
                                      ? QStringLiteral("\"%1\" %2").arg(QLatin1String(key), what)
                                      : QStringLiteral("\"%1\" is missing").arg(QLatin1String(key));
            m_status = problem(m_where, field);
        }
    }
    const Status& status() const { return m_status; }

private:
    const QJsonObject& m_object;
    QString m_where;
    Status m_status = Status::success();
};

bool journaled(const QString& table) {
    return journal::journaledTables().contains(table);
}

// The lines of a JSON-lines file: every line ends with a newline, and none is empty.
Result<QList<QByteArray>> linesOf(const QByteArray& file, const char* name) {
    if (!file.isEmpty() && !file.endsWith('\n'))
        return problem(QLatin1String(name), QStringLiteral("the last line is cut short"));
    // Splitting a newline-terminated file leaves one empty element after the last newline, dropped
    // here: "a\nb\n" gives a, b and "", then a and b. An empty file leaves no lines.
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].isEmpty())
            return problem(lineOf(name, i), QStringLiteral("empty line"));
    return lines;
}

// Mark and event rows must name no table and are not checked further. Every other op needs a
// journaled table, a non-empty row key, a before image except on insert and an after image except
// on delete, so an update carries both.
Status changeShape(const ChangeRow& row, const QString& where) {
    static const QStringList ops{"insert", "update", "delete", "mark", "event"};
    if (!ops.contains(row.op))
        return problem(where, QStringLiteral("unknown op \"%1\"").arg(row.op));
    // The journal's own rows (marks, and events such as a sign-in) are about no table.
    if (row.op == QLatin1String("mark") || row.op == QLatin1String("event")) {
        if (!row.table.isEmpty())
            return problem(where,
                           QStringLiteral("a %1 names the table \"%2\"").arg(row.op, row.table));
        return Status::success();
    }
    if (!journaled(row.table))
        return problem(where, QStringLiteral("unknown table \"%1\"").arg(row.table));
    if (row.rowKey.isEmpty())
        return problem(where, QStringLiteral("no row key"));
    const bool wantsBefore = row.op != QLatin1String("insert");
    const bool wantsAfter = row.op != QLatin1String("delete");
    if (row.before.has_value() != wantsBefore || row.after.has_value() != wantsAfter)
        return problem(where, QStringLiteral("an %1 with the wrong before/after").arg(row.op));
    return Status::success();
}

// A snapshot value is text, number, null, or bytes as an object with exactly one member, base64,
// holding text; booleans and arrays are refused.
bool isValue(const QJsonValue& value) {
    if (value.isString() || value.isDouble() || value.isNull())
        return true;
    if (!value.isObject())
        return false;
    const QJsonObject bytes = value.toObject();
    return bytes.size() == 1 && bytes.value(QLatin1String("base64")).isString();
}

} // namespace

Result<Manifest> manifest(const QByteArray& file) {
    const QString where = QLatin1String(packagejson::kManifestFile);
    Result<QJsonObject> read = object(file, where);
    if (!read)
        return read.status();
    Fields fields(*read, where);
    Manifest m;
    m.format = int(fields.whole("format", 1));
    m.kind = fields.text("kind");
    m.identity = fields.text("identity");
    m.generation = int(fields.whole("generation", 1));
    m.firstSeq = fields.whole("firstSeq", 0);
    m.lastSeq = fields.whole("lastSeq", 0);
    m.part = int(fields.whole("part", 1));
    m.parts = int(fields.whole("parts", 1));
    m.chainHead = fields.text("chainHead");
    m.programVersion = fields.text("programVersion");
    m.createdAt = fields.text("createdAt");
    // Every field is read before the status is tested, so the first missing or malformed one is
    // the reason given.
    const QJsonObject counts = fields.object("rowCounts");
    if (!fields.status())
        return fields.status();
    // Each count is read under its table name with minimum 0, so a negative or fractional count
    // names the table.
    Fields countFields(counts, where + QStringLiteral(" rowCounts"));
    for (auto count = counts.begin(); count != counts.end(); ++count)
        m.rowCounts.insert(count.key(), countFields.whole(count.key().toUtf8().constData(), 0));
    if (!countFields.status())
        return countFields.status();

    // These checks on values run only once every field has been read well.
    if (m.format != 1)
        return problem(where, QStringLiteral("format %1 is not known").arg(m.format));
    if (m.kind != QLatin1String(kChangesKind) && m.kind != QLatin1String(kSnapshotKind))
        return problem(where, QStringLiteral("unknown kind \"%1\"").arg(m.kind));
    if (m.identity.trimmed().isEmpty())
        return problem(where, QStringLiteral("the identity is empty"));
    if (!QDateTime::fromString(m.createdAt, Qt::ISODateWithMs).isValid())
        return problem(where, QStringLiteral("createdAt \"%1\" is not a time").arg(m.createdAt));
    return m;
}

Result<std::vector<ChangeRow>> changes(const QByteArray& file) {
    const Result<QList<QByteArray>> lines = linesOf(file, packagejson::kChangesFile);
    if (!lines)
        return lines.status();
    std::vector<ChangeRow> rows;
    rows.reserve(size_t(lines->size()));
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString where = lineOf(packagejson::kChangesFile, i);
        Result<QJsonObject> read = object(lines->at(i), where);
        if (!read)
            return read.status();
        Fields fields(*read, where);
        ChangeRow row;
        row.seq = fields.whole("seq", 1);
        row.at = fields.text("at");
        row.user = fields.text("user");
        row.txId = fields.whole("txId", 1);
        row.table = fields.text("table");
        row.rowKey = fields.textOrNull("rowKey");
        row.op = fields.text("op");
        row.before = fields.objectOrNull("before");
        row.after = fields.objectOrNull("after");
        // memberText is given the line's own bytes rather than the parsed object, so the kept
        // image text is taken from the package's bytes as they arrived.
        if (row.before)
            row.beforeText = memberText(lines->at(i), "before");
        if (row.after)
            row.afterText = memberText(lines->at(i), "after");
        if (!fields.status())
            return fields.status();
        // The shape is checked only after all fields read well, so changeShape never sees a row
        // built from defaults.
        if (Status shape = changeShape(row, where); !shape)
            return shape;
        rows.push_back(std::move(row));
    }
    return rows;
}

Result<std::vector<TableRows>> snapshot(const QByteArray& file) {
    const Result<QList<QByteArray>> lines = linesOf(file, packagejson::kSnapshotFile);
    if (!lines)
        return lines.status();
    std::vector<TableRows> tables;
    QSet<QString> seen;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString where = lineOf(packagejson::kSnapshotFile, i);
        Result<QJsonObject> read = object(lines->at(i), where);
        if (!read)
            return read.status();
        Fields fields(*read, where);
        const QString table = fields.text("table");
        if (!fields.status())
            return fields.status();
        // A line with a columns member is a table header. Any other line is a row, which must
        // belong to the table of the last header.
        if (read->contains(QLatin1String("columns"))) {
            if (!journaled(table))
                return problem(where, QStringLiteral("unknown table \"%1\"").arg(table));
            // A table may have only one header, so its rows cannot be split across two places in
            // the file.
            if (seen.contains(table))
                return problem(where, QStringLiteral("the table \"%1\" again").arg(table));
            seen.insert(table);
            const QJsonArray names = fields.array("columns");
            QStringList columns;
            for (const QJsonValue& name : names) {
                // Column names compare without case, so "Id" and "ID" together are refused.
                if (!name.isString() || name.toString().isEmpty() ||
                    columns.contains(name.toString(), Qt::CaseInsensitive))
                    return problem(where, QStringLiteral("a column name is empty, not a text"
                                                         " or given twice"));
                columns << name.toString();
            }
            if (!fields.status())
                return fields.status();
            if (columns.isEmpty())
                return problem(where, QStringLiteral("the table \"%1\" has no columns").arg(table));
            tables.push_back({table, columns, {}});
            continue;
        }
        const QJsonArray values = fields.array("values");
        if (!fields.status())
            return fields.status();
        // Rows of A after a header for B fail here, even when A had a header earlier.
        if (tables.empty() || tables.back().table != table)
            return problem(where, QStringLiteral("a row of \"%1\" outside its table").arg(table));
        if (values.size() != tables.back().columns.size())
            return problem(where, QStringLiteral("%1 values for %2 columns")
                                      .arg(values.size())
                                      .arg(tables.back().columns.size()));
        for (const QJsonValue& value : values)
            if (!isValue(value))
                return problem(where, QStringLiteral("a value that is neither text, number,"
                                                     " null nor bytes"));
        tables.back().rows.push_back(values);
    }
    return tables;
}

Status agreement(const Package& package) {
    const Manifest& m = package.manifest;
    const QString where = QLatin1String(packagejson::kManifestFile);
    // part and parts were each read as at least 1, so this leaves 1 ≤ part ≤ parts.
    if (m.part > m.parts)
        return problem(where, QStringLiteral("part %1 of %2").arg(m.part).arg(m.parts));
    QMap<QString, qint64> counted;
    if (m.kind == QLatin1String(kChangesKind)) {
        if (m.parts != 1)
            return problem(where, QStringLiteral("changes come in one part"));
        if (package.changes.empty())
            return problem(where, QStringLiteral("no changes"));
        // The range must cover exactly the rows: firstSeq 5 and lastSeq 7 need three rows.
        if (m.firstSeq < 1 || m.lastSeq < m.firstSeq ||
            m.lastSeq - m.firstSeq + 1 != qint64(package.changes.size()))
            return problem(where, QStringLiteral("Seq %1 to %2 for %3 rows")
                                      .arg(m.firstSeq)
                                      .arg(m.lastSeq)
                                      .arg(package.changes.size()));
        for (size_t i = 0; i < package.changes.size(); ++i) {
            const ChangeRow& row = package.changes[i];
            if (row.seq != m.firstSeq + qint64(i))
                return problem(lineOf(packagejson::kChangesFile, qsizetype(i)),
                               QStringLiteral("Seq %1 where %2 follows")
                                   .arg(row.seq)
                                   .arg(m.firstSeq + qint64(i)));
            // Marks and events have an empty table, so they are counted under the empty name and
            // must appear there in rowCounts.
            ++counted[row.table];
        }
    } else {
        // A snapshot is taken at one Seq, so its range collapses to a single value.
        if (m.firstSeq != m.lastSeq)
            return problem(
                where,
                QStringLiteral("a snapshot at Seq %1 and %2").arg(m.firstSeq).arg(m.lastSeq));
        for (const TableRows& table : package.tables)
            counted[table.table] += qint64(table.rows.size());
    }
    // A table listed with no rows counts as none.
    QMap<QString, qint64> stated;
    for (auto count = m.rowCounts.cbegin(); count != m.rowCounts.cend(); ++count)
        if (count.value() != 0)
            stated.insert(count.key(), count.value());
    // Zero entries are removed from both maps before comparing, so listing a table with 0 rows and
    // leaving it out are the same. Example: stated {A: 3, B: 0} against counted {A: 2} reports "A"
    // 3 rows, counted 2.
    for (auto count = counted.begin(); count != counted.end();)
        count = count.value() == 0 ? counted.erase(count) : std::next(count);
    if (stated != counted) {
        QStringList differ;
        // Every table named on either side is compared, with missing values reading as 0. The list
        // is sorted so the reason is the same each time.
        for (const QString& table : QSet<QString>(stated.keyBegin(), stated.keyEnd()) +
                                        QSet<QString>(counted.keyBegin(), counted.keyEnd()))
            if (stated.value(table) != counted.value(table))
                differ << QStringLiteral("\"%1\" %2 rows, counted %3")
                              .arg(table)
                              .arg(stated.value(table))
                              .arg(counted.value(table));
        differ.sort();
        return problem(where, QStringLiteral("rowCounts disagree with the rows: ") +
                                  differ.join(QStringLiteral("; ")));
    }
    return Status::success();
}

} // namespace quorvel::sync::packageparse
