/*
 * Turns a journal entry into the words the change log shows. describe picks by operation: user
 * events get sentences of their own, whole-register marks name their event, and row changes name
 * their subject followed by the changed fields. Subjects finds a row's name and component from the
 * entry's own JSON. Failing that, it uses the live row, or else the journal's last whole image of
 * the row, and caches each looked-up row by table and key. fieldChanges gives the same changes
 * field by field, with before and after values.
 */
#include "changelog/ChangeWords.h"

#include "changelog/RecordTables.h"
#include "data/Dates.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace changelog {

namespace {

QJsonObject objectOf(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QString textOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // JSON numbers arrive as doubles, so whole ones are printed without decimals. For example,
        // 3.0 shows as "3" and 2.5 as "2.5".
        return number == qint64(number) ? QString::number(qint64(number)) : QString::number(number);
    }
    // Values that are neither numbers nor strings, and missing keys, give an empty string, which
    // shown turns into "(empty)".
    return value.toString();
}

// Dates as the user reads them; everything else as stored.
QString shown(const QJsonValue& value) {
    // The pattern matches a leading day, optionally followed by a space and more text such as a
    // time. The day is rewritten in the user's format and the rest is kept, so a trailing " 14:30"
    // stays as it is.
    static const QRegularExpression isoDay(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( .*)?$"));
    const QString text = textOf(value);
    if (text.isEmpty())
        return QStringLiteral("(empty)");
    if (const QRegularExpressionMatch day = isoDay.match(text); day.hasMatch()) {
        const QDate date = QDate::fromString(day.captured(1), Qt::ISODate);
        // A day that does not exist, such as month 13, is shown as stored.
        if (date.isValid())
            return dates::toText(date) + day.captured(2);
    }
    return text;
}

QString fieldOf(const QString& column) {
    const QString words = columnWords(column);
    // When columnWords has no words of its own it returns the column name, which is then shown
    // alone. Otherwise the result is the words with the column name in brackets.
    return words == column ? column : QStringLiteral("%1 (%2)").arg(words, column);
}

bool keyedByNumber(const RecordTable& table) {
    // A table whose key column is its component column identifies its rows by component number, so
    // the key is the number.
    return table.componentColumn &&
           QLatin1String(table.keyColumn) == QLatin1String(table.componentColumn);
}

QString subjectWords(const Entry& entry, Subjects& subjects) {
    const RecordTable* table = recordTable(entry.table);
    // For a table with no record description, the table name and key are all there is to show.
    if (!table)
        return QStringLiteral("%1 %2").arg(entry.table, entry.key);
    const Subjects::Subject subject = subjects.of(entry);
    const QString noun = QLatin1String(table->noun);
    if (keyedByNumber(*table))
        return subject.name.isEmpty()
                   ? QStringLiteral("%1 %2").arg(noun, entry.key)
                   : QStringLiteral("%1 %2 '%3'").arg(noun, entry.key, subject.name);
    QString words =
        subject.name.isEmpty() ? noun : QStringLiteral("%1 '%2'").arg(noun, subject.name);
    // A named subject reads "noun 'name'". A component is then added after " on ". The key is
    // added only when there is neither name nor component.
    if (!subject.component.isEmpty())
        words += QStringLiteral(" on ") + subject.component;
    else if (subject.name.isEmpty())
        words += QLatin1Char(' ') + entry.key;
    return words;
}

QString changeWords(const Entry& entry) {
    if (entry.op == QLatin1String("insert"))
        return QStringLiteral("added");
    if (entry.op == QLatin1String("delete"))
        return QStringLiteral("deleted");
    const QJsonObject before = objectOf(entry.before);
    const QJsonObject after = objectOf(entry.after);
    QStringList changes;
    // Only columns present in the after image are listed. A column missing from before shows
    // "(empty)" as its old value.
    for (auto it = after.begin(); it != after.end(); ++it)
        changes << QStringLiteral("%1 %2 → %3")
                       .arg(columnWords(it.key()), shown(before.value(it.key())), shown(*it));
    return changes.join(QStringLiteral(", "));
}

// Sign-ins, users and passwords; the subject is the user the event is about.
QString eventWords(const Entry& entry) {
    const QJsonObject details = objectOf(entry.after);
    const QString event = details.value(QStringLiteral("event")).toString();
    const QString who = entry.key;
    if (event == QLatin1String("sign-in"))
        return QStringLiteral("%1 signed in").arg(who);
    if (event == QLatin1String("sign-out"))
        return QStringLiteral("%1 signed out").arg(who);
    if (event == QLatin1String("failed sign-in"))
        return QStringLiteral("Failed sign-in as '%1'").arg(who);
    if (event == QLatin1String("switch user"))
        return QStringLiteral("Switched user from %1 to %2")
            .arg(details.value(QStringLiteral("from")).toString(), who);
    if (event == QLatin1String("user added"))
        return QStringLiteral("User '%1' added as %2")
            .arg(who, details.value(QStringLiteral("role")).toString());
    if (event == QLatin1String("user removed"))
        return QStringLiteral("User '%1' removed").arg(who);
    if (event == QLatin1String("role changed"))
        return QStringLiteral("Role of '%1' changed from %2 to %3")
            .arg(who, details.value(QStringLiteral("from")).toString(),
                 details.value(QStringLiteral("to")).toString());
    // The text after "password " (9 characters) becomes the verb, so event "password changed"
    // gives "Password of 'x' changed".
    if (event.startsWith(QLatin1String("password ")))
        return QStringLiteral("Password of '%1' %2").arg(who, event.mid(9));
    // Unrecognised events show their own name and the user.
    return QStringLiteral("%1: %2").arg(event, who);
}

} // namespace

QJsonObject Subjects::wholeRow(const Entry& entry) {
    // Each row is looked up at most once per Subjects. Later calls return the cached object,
    // including an empty one when nothing was found.
    const QString cacheKey = entry.table + QLatin1Char('\n') + entry.key;
    if (const auto kept = m_rows.constFind(cacheKey); kept != m_rows.constEnd())
        return *kept;
    QJsonObject row;
    const RecordTable* table = recordTable(entry.table);
    QSqlQuery query(m_db);
    // The row as it stands, else its last whole image in the journal (a deleted row).
    if (table &&
        sql::exec(query,
                  QStringLiteral("SELECT * FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(sql::quotedName(entry.table), QLatin1String(table->keyColumn)),
                  {entry.key}) &&
        query.next()) {
        // Every column of the live row becomes a JSON field under its column name.
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), QJsonValue::fromVariant(query.value(i)));
    } else if (sql::exec(query,
                         QStringLiteral("SELECT coalesce(Before, After) FROM Endringslogg WHERE"
                                        " TableName = ? AND RowKey = ? AND Op IN ('insert',"
                                        " 'delete') ORDER BY Seq DESC LIMIT 1"),
                         {entry.table, entry.key}) &&
               query.next()) {
        row = objectOf(query.value(0).toString());
    }
    m_rows.insert(cacheKey, row);
    return row;
}

Subjects::Subject Subjects::of(const Entry& entry) {
    const RecordTable* table = recordTable(entry.table);
    if (!table)
        return {};
    // A whole row in the entry itself needs no look-up; an update's new values win over the
    // row's.
    const bool whole = entry.op == QLatin1String("insert") || entry.op == QLatin1String("delete");
    const QJsonObject own =
        objectOf(entry.op == QLatin1String("delete") ? entry.before : entry.after);
    const auto value = [&](const char* column) -> QString {
        if (!column)
            return {};
        const QString name = QLatin1String(column);
        if (own.contains(name))
            return textOf(own.value(name)).trimmed();
        return whole ? QString() : textOf(wholeRow(entry).value(name)).trimmed();
    };
    // Components and specifications are keyed by their number.
    if (keyedByNumber(*table))
        return {value(table->nameColumn), entry.key};
    return {value(table->nameColumn), value(table->componentColumn)};
}

QString whenText(const QString& at) {
    // At is UTC; it is marked as such before conversion, so a stored 12:00 shows as 14:00 at
    // UTC+2.
    QDateTime moment = QDateTime::fromString(at, Qt::ISODateWithMs);
    moment.setTimeSpec(Qt::UTC);
    const QDateTime local = moment.toLocalTime();
    return dates::toText(local.date()) + QLatin1Char(' ') +
           local.time().toString(QStringLiteral("HH:mm"));
}

QString describe(const Entry& entry, Subjects& subjects) {
    if (entry.op == QLatin1String("event"))
        return eventWords(entry);
    if (entry.op == QLatin1String("mark"))
        return QStringLiteral("Whole register: ") +
               objectOf(entry.after).value(QStringLiteral("event")).toString();
    return subjectWords(entry, subjects) + QStringLiteral(": ") + changeWords(entry);
}

QList<FieldChange> fieldChanges(const Entry& entry) {
    const QJsonObject before = objectOf(entry.before);
    const QJsonObject after = objectOf(entry.after);
    // Events, marks and any other operation have no field changes.
    if (entry.op != QLatin1String("insert") && entry.op != QLatin1String("update") &&
        entry.op != QLatin1String("delete"))
        return {};
    // A delete lists the columns of its before image; an insert or update lists those of after,
    // which for an update are only the changed ones.
    const QJsonObject& columns = entry.op == QLatin1String("delete") ? before : after;
    QList<FieldChange> changes;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const QString& column = it.key();
        // An insert has no old value and a delete no new value; these are left as empty strings
        // rather than "(empty)".
        changes << FieldChange{
            fieldOf(column),
            entry.op == QLatin1String("insert") ? QString() : shown(before.value(column)),
            entry.op == QLatin1String("delete") ? QString() : shown(after.value(column))};
    }
    return changes;
}

} // namespace changelog
