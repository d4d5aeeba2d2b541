#pragma once

#include "data/Status.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <vector>

// The change log: the journal's rows as a crew and a surveyor read them, "who changed this
// due date, and when?", newest first.
namespace changelog {

// The kinds of record a reader filters on.
enum class RecordKind {
    Any,
    Components, // main and sub components
    Jobs,
    History,
    SpareParts, // spare parts and their storage places
    Suppliers,
    Specifications,
    Counters, // counters and their readings
    Users,    // sign-ins, users, passwords
    Register, // whole-register events: import, restore, layout steps
};

struct Filter {
    QDate from; // days of the user's own clock, both included; a null date is open
    QDate to;
    QString user;      // the journal's UserName in any letter case; empty: everyone
    QString component; // this component number and every number below it; empty: all
    RecordKind kind = RecordKind::Any;
};

// One row of the journal as it stands.
struct Entry {
    qint64 seq = 0;
    QString at; // UTC, ISO 8601 with milliseconds
    QString user;
    QString table;
    QString key;
    QString op;     // insert, update, delete, mark or event
    QString before; // JSON objects as stored
    QString after;
};

// The statement that reads the journal's rows for `filter` but its component, with its
// parameters.
struct Statement {
    QString text;
    QVariantList params;
};
Statement statementOf(const Filter& filter);

// The rows that pass `filter`, newest first.
Status read(const QSqlDatabase& db, const Filter& filter, std::vector<Entry>* entries);

} // namespace changelog
