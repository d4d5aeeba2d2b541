#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

// Text compared without regard to letter case, as the crews' earlier database engine did:
// "nordvik" finds "Nordvik" and "ÅLESUND" finds "Ålesund".
QString foldCase(const QString& text);

// Makes foldCase available to SQL on this connection as `foldcase(text)`, so a condition
// such as `foldcase(NAVN) LIKE ?` compares folded texts, and as the collation FOLDCASE
// that the schema puts on component numbers and names. Every connection that opens a
// database must have it before its first statement: SQLite refuses a statement on a
// column whose collation it does not know. Safe to call again.
Status registerFoldCase(const QSqlDatabase& db);

// The collation's name, as the schema writes it.
inline constexpr char kFoldCaseCollation[] = "FOLDCASE";
