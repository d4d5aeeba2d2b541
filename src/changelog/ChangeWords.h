#pragma once

#include "changelog/ChangeLog.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>

// The words of the change log: "Job 'Skift filter' on 601.1: due date 01.02.2027 →
// 15.02.2027", and every changed field of one row before and after.
namespace changelog {

// What a journal row is about: the name and the component of its register row. An update
// carries only the columns it changed, so the rest is looked up (the row as it stands, else
// its last whole image in the journal) once per row and kept.
class Subjects {
public:
    explicit Subjects(QSqlDatabase db) : m_db(std::move(db)) {}

    struct Subject {
        QString name;
        QString component;
    };
    Subject of(const Entry& entry);

private:
    QJsonObject wholeRow(const Entry& entry);

    QSqlDatabase m_db;
    QHash<QString, QJsonObject> m_rows; // by table and key
};

// When, in the user's date format and local time: "01.02.2027 14:05".
QString whenText(const QString& at);

// The line of the log for `entry`.
QString describe(const Entry& entry, Subjects& subjects);

struct FieldChange {
    QString field;  // the crew's word, with the column: "due date (ForfDato)"
    QString before; // as shown: dates in the user's format, "(empty)" for nothing
    QString after;
};
// Every field the row changed: all of an added row (after only), of a deleted row (before
// only), and the changed ones of an update. None for events and marks.
QList<FieldChange> fieldChanges(const Entry& entry);

} // namespace changelog
